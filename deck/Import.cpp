#include "Import.h"

#include "CsvReader.h"
#include "Html.h"
#include "ImportedLines.h"
#include "StoredLine.h"
#include "TableScanner.h"
#include "core/Decimal.h"

#include <algorithm>
#include <optional>

namespace deck {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// A file of a million mended rows is reported by its first rows and a count of the rest.
constexpr std::size_t kNotesShown = 1000;

enum class HtmlMode { Detect, On, Off };

// What the leading "#key:value" lines say.
struct Headers {
    std::optional<char> separator;
    HtmlMode html = HtmlMode::Detect;
    std::string deckName;
    // What this program's own export says of the deck beside its cards.
    std::optional<std::int32_t> unlearnedCount;
    std::optional<std::int32_t> fontSize;
    // Columns (from 0) that hold no card text: a note's id, type, deck or tags.
    std::vector<std::size_t> skippedColumns;
    std::int64_t lineCount = 0;
};

// A count written as this program writes one; anything else is not taken.
std::optional<std::int32_t> plainNumber(std::string_view value) {
    const std::int32_t number = core::parseDecimal(value);
    if (number < 0 || core::formatDecimal(number) != value)
        return std::nullopt;
    return number;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& byte : out) {
        if (byte >= 'A' && byte <= 'Z')
            byte = static_cast<char>(byte + ('a' - 'A'));
    }
    return out;
}

bool isHeaderKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char byte) {
        return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == ' ' ||
               byte == '_' || byte == '-';
    });
}

void readHeader(Headers& headers, std::string_view key, std::string_view value,
                core::TextEncoding encoding) {
    const std::string name = lowerAscii(key);
    const std::string setting = lowerAscii(value);
    if (name == "separator") {
        if (setting == "tab" || value == "\t")
            headers.separator = '\t';
        else if (setting == "comma" || value == ",")
            headers.separator = ',';
        else
            throw ImportError("区切り「" + std::string(value) +
                              "」には対応していません（タブかカンマだけです）");
    } else if (name == "html") {
        headers.html = setting == "true" ? HtmlMode::On : HtmlMode::Off;
    } else if (name == "deck") {
        headers.deckName = core::decodeToUtf8(value, encoding);
    } else if (name == kUnlearnedKey) {
        headers.unlearnedCount = plainNumber(value);
    } else if (name == kFontSizeKey) {
        headers.fontSize = plainNumber(value);
    } else if (name.ends_with(" column")) {
        const std::int32_t column = std::atoi(std::string(value).c_str());
        if (column >= 1)
            headers.skippedColumns.push_back(static_cast<std::size_t>(column - 1));
    }
}

// Reads "#key:value" lines from the start of text and moves text past them.
Headers readHeaders(std::string_view& text, core::TextEncoding encoding) {
    Headers headers;
    while (text.starts_with('#')) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || !isHeaderKey(line.substr(1, colon - 1)))
            break;
        readHeader(headers, line.substr(1, colon - 1), line.substr(colon + 1), encoding);
        ++headers.lineCount;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    std::sort(headers.skippedColumns.begin(), headers.skippedColumns.end());
    return headers;
}

// A tab on the first row (outside quotes) means tab-separated text, else a comma means
// comma-separated.
char detectSeparator(std::string_view text) {
    bool quoted = false;
    bool comma = false;
    for (const char byte : text) {
        if (byte == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (byte == '\t')
            return '\t';
        else if (byte == ',')
            comma = true;
        else if (byte == '\n' || byte == '\r')
            break;
    }
    return comma ? ',' : '\t';
}

void refuseEmptyOrUtf16(std::string_view bytes) {
    if (bytes.empty())
        throw ImportError("ファイルが空です");
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        throw ImportError(
            "UTF-16 のファイルは読めません。UTF-8 か Shift-JIS で保存し直してください");
}

// A file with a NUL byte is no text, whatever else is wrong with it.
void refuseNul(std::string_view bytes) {
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos) {
        const std::string_view before = bytes.substr(0, nul);
        const auto line = std::count(before.begin(), before.end(), '\n') + 1;
        throw ImportError("テキストのファイルではありません（" + std::to_string(line) +
                          " 行目に NUL バイトがあります）");
    }
}

class Notes {
public:
    void add(std::int64_t line, ImportNote::Kind kind, std::string message) {
        if (notes_.size() < kNotesShown)
            notes_.push_back({line, kind, std::move(message)});
        else
            ++notShown_;
    }
    std::vector<ImportNote> take(std::int64_t lastLine) {
        if (notShown_ > 0)
            notes_.push_back({lastLine, ImportNote::Kind::Changed,
                              "ほかに " + std::to_string(notShown_) + " 行を直すか飛ばしました"});
        return std::move(notes_);
    }

private:
    std::vector<ImportNote> notes_;
    std::size_t notShown_ = 0;
};

// Lines for a text of rows of about the length of its first rows, three a row, with a little
// room to spare, so the table is sized once.
std::size_t expectedLines(std::string_view text) {
    constexpr std::size_t kSample = 64 * 1024;
    const std::string_view sample = text.substr(0, kSample);
    const auto rows = static_cast<std::size_t>(std::count(sample.begin(), sample.end(), '\n'));
    if (rows == 0 || sample.size() == text.size())
        return 3 * rows + 64;
    const double rowsPerByte = static_cast<double>(rows) / static_cast<double>(sample.size());
    return static_cast<std::size_t>(3 * rowsPerByte * static_cast<double>(text.size()) * 1.0625) +
           64;
}

} // namespace

ImportPreview ImportPreview::parse(std::string_view bytes, Separator separator) {
    std::shared_ptr<char[]> copy(new char[std::max<std::size_t>(bytes.size(), 1)]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return parse(core::FileBytes{std::move(copy), bytes.size()}, separator);
}

ImportPreview ImportPreview::parse(core::FileBytes source, Separator separator) {
    const std::string_view bytes(source.data.get(), source.size);
    refuseEmptyOrUtf16(bytes);
    try {
        return parseText(source, separator);
    } catch (const ImportError&) {
        refuseNul(bytes);
        throw;
    }
}

ImportPreview ImportPreview::parseText(core::FileBytes source, Separator separator) {
    const std::string_view bytes(source.data.get(), source.size);
    ImportPreview preview;
    std::string_view text = bytes;
    if (text.starts_with(kUtf8Bom)) {
        text.remove_prefix(kUtf8Bom.size());
        preview.encoding_ = core::TextEncoding::Utf8;
    } else {
        preview.encoding_ = core::detectEncoding(text);
    }
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        throw ImportError("ファイルが空です");
    Headers headers = readHeaders(text, preview.encoding_);
    char separatorByte = headers.separator.value_or(detectSeparator(text));
    if (separator != Separator::Detect)
        separatorByte = separator == Separator::Tab ? '\t' : ',';
    preview.separator_ = separatorByte == '\t' ? Separator::Tab : Separator::Comma;
    preview.deckName_ = headers.deckName;
    preview.unlearnedCount_ = headers.unlearnedCount;
    preview.fontSize_ = headers.fontSize;

    const auto textOffset = static_cast<std::size_t>(text.data() - bytes.data());
    // The NUL check of every byte is done on the way, in the scan that finds the fields.
    if (bytes.substr(0, textOffset).find('\0') != std::string_view::npos)
        refuseNul(bytes);
    ImportedLines out(std::move(source.data), source.size, expectedLines(text));
    // The header the document fills in, so that the lines become a deck without moving a card.
    for (int line = 0; line < 3; ++line)
        out.addEmpty();
    Notes notes;
    CsvReader reader(text, separatorByte, headers.lineCount + 1);
    const bool plainRowsPossible =
        headers.skippedColumns.empty() && !reader.carriageReturnEndsRows();
    // A NUL is no part of a plain row: it is looked for on the way, not in a pass of its own.
    TableScanner scanner(text, separatorByte);
    PlainRow plain;
    CsvRow row;
    std::vector<std::size_t> kept;
    std::size_t at = 0;
    std::int64_t line = headers.lineCount + 1;
    std::int64_t lastLine = 0;
    while (at < text.size()) {
        if (plainRowsPossible && scanner.plainRow(at, plain)) {
            std::size_t fieldStart = at;
            for (std::size_t field = 0; field < plain.fieldCount; ++field) {
                out.addSourceField(textOffset + fieldStart, plain.fieldEnds[field] - fieldStart);
                fieldStart = plain.fieldEnds[field] + 1;
            }
            // An explanation the row lacks stands where the row ends, so the lines keep the
            // order of their places in the source, which a find relies on to pass them fast.
            if (plain.fieldCount == 2)
                out.addSourceField(textOffset + plain.fieldEnds[1], 0);
            lastLine = line++;
            at = plain.next;
            continue;
        }
        reader.resumeAt(at, line);
        reader.next(row);
        if (text.substr(at, reader.position() - at).find('\0') != std::string_view::npos)
            refuseNul(bytes);
        at = reader.position();
        line = reader.line();
        lastLine = row.line;
        kept.clear();
        for (std::size_t column = 0; column < row.fieldCount; ++column) {
            if (!std::binary_search(headers.skippedColumns.begin(), headers.skippedColumns.end(),
                                    column))
                kept.push_back(column);
        }
        if (row.fieldCount == 1 && row.fields[0].empty()) {
            notes.add(row.line, ImportNote::Kind::Skipped, "空の行です");
            continue;
        }
        if (kept.size() < 2) {
            notes.add(row.line, ImportNote::Kind::Skipped,
                      "列が 1 つしかありません（問題と解答の 2 列が要ります）");
            continue;
        }
        std::vector<std::string> mended;
        if (kept.size() > 3 || row.droppedText) {
            const bool extraText =
                row.droppedText || std::any_of(kept.begin() + 3, kept.end(), [&](std::size_t c) {
                    return !row.fields[c].empty();
                });
            if (extraText)
                mended.push_back(std::to_string(row.totalFieldCount) +
                                 " 列のうち 4 列目から後を捨てました");
            kept.resize(3);
        }
        if (row.lineBreaksReplaced)
            mended.push_back("セルの中の改行を空白にしました");
        if (row.strayCarriageReturn)
            mended.push_back("行の途中の CR を空白にしました");
        if (row.textAfterClosingQuote)
            mended.push_back("閉じた引用符の後ろの文字をそのまま取り込みました");
        bool htmlChanged = false;
        for (const std::size_t column : kept) {
            const std::string_view field = row.fields[column];
            // Only a field with a '<' or '&' can hold markup; the others are taken as they stand.
            const bool html = row.mayHoldMarkup[column] &&
                              (headers.html == HtmlMode::On ||
                               (headers.html == HtmlMode::Detect && looksLikeHtml(field)));
            const std::string asText = html ? htmlToText(field, preview.encoding_) : std::string();
            const bool changed = html && asText != field;
            htmlChanged = htmlChanged || changed;
            out.addField(changed ? std::string_view(asText) : field);
        }
        if (htmlChanged)
            mended.push_back("HTML のタグと文字参照を文字にしました");
        if (kept.size() == 2)
            out.addEmpty();
        for (std::string& message : mended)
            notes.add(row.line, ImportNote::Kind::Changed, std::move(message));
    }
    preview.notes_ = notes.take(lastLine);
    preview.lines_ = out.take();
    return preview;
}

std::string ImportPreview::cellText(Cell cell) const {
    if (cell.row < 0 || cell.row >= cardCount())
        throw core::EStringListError(cell.row);
    return screenText(
        lines_.peek(core::deck_layout::lineOfCell(cell.row, static_cast<int>(cell.column))),
        encoding_);
}

} // namespace deck
