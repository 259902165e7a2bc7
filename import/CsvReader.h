#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace imports {

// One row of separated text, with what the reader had to mend in it.
struct CsvRow {
    // The line the row starts on, counted from 1.
    std::int64_t line = 0;
    // Fields [0, fieldCount) are this row's. A field taken as it stands in the text is a view of
    // it; a mended one (quoted, or with a stray CR) views its string in mended.
    std::vector<std::string_view> fields;
    std::vector<std::string> mended;
    std::vector<bool> isMended;
    // At most kKeptFields are kept; a row of millions of fields must not take memory for each.
    static constexpr std::size_t kKeptFields = 64;
    std::size_t fieldCount = 0;
    // Every field of the row, kept or not, and whether one not kept held text.
    std::size_t totalFieldCount = 0;
    bool droppedText = false;
    // Whether each field has a '<' or '&' that may begin markup.
    std::vector<bool> mayHoldMarkup;
    bool lineBreaksReplaced = false;
    bool strayCarriageReturn = false;
    bool textAfterClosingQuote = false;
    // A tab-separated field that opened with a quote but was not quoted whole, read as it stands.
    bool quoteReadAsText = false;
};

// Reads rows of tab- or comma-separated text the RFC 4180 way: a field that starts with a quote
// runs to the matching quote, holding separators, doubled quotes (one quote each) and line
// breaks (a space each, since a deck line cannot hold one). Tab-separated text is quoted only
// where a field is quoted whole: a field that merely opens with a quote (a sentence such as
// "I'm home!" he said.) is taken as it stands when its quote closes with text behind it, or
// when it would run past its line and take in tabs, the rows of a file of one-line rows. Rows end
// at LF or CR LF; in a text without any LF, a CR ends a row, as old Mac files have it; elsewhere a
// lone CR is a space. The bytes are UTF-8 or Shift-JIS: quotes, separators and line ends are ASCII,
// which no byte of a Shift-JIS character is.
class CsvReader {
public:
    CsvReader(std::string_view text, char separator, std::int64_t firstLine);

    // False at the end of the text. A quote left open in comma-separated text raises
    // ImportError naming its row.
    bool next(CsvRow& row);

    // Where the next row starts, and its line; a caller that read rows on its own goes on
    // from there with resumeAt.
    std::size_t position() const noexcept { return at_; }
    std::int64_t line() const noexcept { return line_; }
    void resumeAt(std::size_t position, std::int64_t line) noexcept {
        at_ = position;
        line_ = line;
    }
    // True for a text without any LF, where a CR ends a row.
    bool carriageReturnEndsRows() const noexcept { return carriageReturnEndsRow_; }

private:
    enum ByteClass : std::uint8_t { Plain, Ends, Markup };

    void startField(CsvRow& row);
    // A field that opens with a quote: quoted, or (tab-separated) left for readPlain.
    void readQuotedField(CsvRow& row);
    // False when the text ends before the quote closes.
    bool readQuoted(CsvRow& row);
    void readPlain(CsvRow& row);
    // The end of the run of plain bytes from at_ on; whether it held a '<' or '&'.
    std::size_t plainRunEnd(bool& markup) const;
    // At a row end or separator: true when the row goes on with another field.
    bool endField();

    std::string_view text_;
    std::size_t at_ = 0;
    std::int64_t line_;
    char separator_;
    bool carriageReturnEndsRow_;
    std::array<ByteClass, 256> classes_{};
};

} // namespace imports
