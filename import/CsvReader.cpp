#include "CsvReader.h"

#include "ImportError.h"

#include <cstring>

namespace imports {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// A word with a high bit set in every byte that equals value (and, rarely, in a byte above one
// that does; the caller looks at the bytes themselves after a hit).
constexpr std::uint64_t bytesEqual(std::uint64_t word, unsigned char value) {
    const std::uint64_t x = word ^ (kOnes * value);
    return (x - kOnes) & ~x & kHighBits;
}

} // namespace

CsvReader::CsvReader(std::string_view text, char separator, std::int64_t firstLine)
    : text_(text)
    , line_(firstLine)
    , separator_(separator)
    , carriageReturnEndsRow_(text.find('\n') == std::string_view::npos) {
    classes_[static_cast<unsigned char>(separator)] = Ends;
    classes_['\r'] = Ends;
    classes_['\n'] = Ends;
    classes_['<'] = Markup;
    classes_['&'] = Markup;
}

void CsvReader::startField(CsvRow& row) {
    ++row.totalFieldCount;
    if (row.fieldCount == CsvRow::kKeptFields) {
        // The last slot is read again for each field beyond it.
        row.droppedText = row.droppedText || !row.fields[row.fieldCount - 1].empty() ||
                          !row.mended[row.fieldCount - 1].empty();
        --row.fieldCount;
    }
    if (row.fieldCount == row.fields.size()) {
        row.fields.emplace_back();
        row.mended.emplace_back();
        row.isMended.push_back(false);
        row.mayHoldMarkup.push_back(false);
    }
    row.fields[row.fieldCount] = {};
    row.mended[row.fieldCount].clear();
    row.isMended[row.fieldCount] = false;
    row.mayHoldMarkup[row.fieldCount] = false;
    ++row.fieldCount;
}

bool CsvReader::next(CsvRow& row) {
    if (at_ >= text_.size())
        return false;
    row.line = line_;
    row.fieldCount = 0;
    row.totalFieldCount = 0;
    row.droppedText = false;
    row.lineBreaksReplaced = false;
    row.strayCarriageReturn = false;
    row.textAfterClosingQuote = false;
    row.quoteReadAsText = false;
    do {
        startField(row);
        if (at_ < text_.size() && text_[at_] == '"')
            readQuotedField(row);
        readPlain(row);
    } while (endField());
    // Only now: a string of mended may have moved while the row grew.
    for (std::size_t field = 0; field < row.fieldCount; ++field) {
        if (row.isMended[field])
            row.fields[field] = row.mended[field];
    }
    return true;
}

void CsvReader::readQuotedField(CsvRow& row) {
    const std::size_t start = at_;
    const std::int64_t startLine = line_;
    const bool lineBreaksReplaced = row.lineBreaksReplaced;
    const bool closed = readQuoted(row);
    const bool closedWhole =
        closed && (at_ >= text_.size() || classes_[static_cast<unsigned char>(text_[at_])] == Ends);
    if (separator_ != '\t') {
        if (!closed)
            throw ImportError(std::to_string(startLine) +
                              " 行目で始まる引用符 \" が閉じられていません");
        // Text between the closing quote and the separator is kept as it stands.
        row.textAfterClosingQuote = row.textAfterClosingQuote || !closedWhole;
        return;
    }
    // A cell of several lines holds no tab; a quote that reached over a tab and a line end has
    // taken rows of their own.
    const std::string_view quoted = text_.substr(start, at_ - start);
    const bool swallowsRows = quoted.find_first_of("\r\n") != std::string_view::npos &&
                              quoted.find('\t') != std::string_view::npos;
    if (closedWhole && !swallowsRows)
        return;
    at_ = start;
    line_ = startLine;
    row.lineBreaksReplaced = lineBreaksReplaced;
    row.mended[row.fieldCount - 1].clear();
    row.isMended[row.fieldCount - 1] = false;
    row.mayHoldMarkup[row.fieldCount - 1] = false;
    row.quoteReadAsText = true;
}

bool CsvReader::readQuoted(CsvRow& row) {
    std::string& field = row.mended[row.fieldCount - 1];
    ++at_;
    for (;;) {
        const std::size_t stop = text_.find_first_of("\"\r\n", at_);
        if (stop == std::string_view::npos) {
            at_ = text_.size();
            return false;
        }
        field.append(text_.substr(at_, stop - at_));
        at_ = stop;
        const char byte = text_[at_];
        if (byte == '"') {
            if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                field += '"';
                at_ += 2;
                continue;
            }
            ++at_;
            break;
        }
        field += ' ';
        row.lineBreaksReplaced = true;
        at_ += byte == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n' ? 2 : 1;
        ++line_;
    }
    row.isMended[row.fieldCount - 1] = true;
    row.mayHoldMarkup[row.fieldCount - 1] = field.find_first_of("<&") != std::string::npos;
    return true;
}

std::size_t CsvReader::plainRunEnd(bool& markup) const {
    // Eight bytes at a time while none of them ends the run or may begin markup: that is most
    // of a file, and it halves the time of a byte-by-byte walk.
    std::size_t at = at_;
    const auto separator = static_cast<unsigned char>(separator_);
    while (at + 8 <= text_.size()) {
        std::uint64_t word;
        std::memcpy(&word, text_.data() + at, 8);
        if ((bytesEqual(word, separator) | bytesEqual(word, '\n') | bytesEqual(word, '\r') |
             bytesEqual(word, '<') | bytesEqual(word, '&')) != 0)
            break;
        at += 8;
    }
    for (; at < text_.size(); ++at) {
        const ByteClass kind = classes_[static_cast<unsigned char>(text_[at])];
        if (kind == Ends)
            break;
        markup = markup || kind == Markup;
    }
    return at;
}

void CsvReader::readPlain(CsvRow& row) {
    const std::size_t index = row.fieldCount - 1;
    bool markup = row.mayHoldMarkup[index];
    const std::size_t start = at_;
    at_ = plainRunEnd(markup);
    const auto strayCarriageReturn = [&] {
        return at_ < text_.size() && text_[at_] == '\r' && !carriageReturnEndsRow_ &&
               (at_ + 1 >= text_.size() || text_[at_ + 1] != '\n');
    };
    if (!row.isMended[index] && !strayCarriageReturn()) {
        row.fields[index] = text_.substr(start, at_ - start);
        row.mayHoldMarkup[index] = markup;
        return;
    }
    std::string& field = row.mended[index];
    field.append(text_.substr(start, at_ - start));
    while (strayCarriageReturn()) {
        field += ' ';
        row.strayCarriageReturn = true;
        const std::size_t next = ++at_;
        at_ = plainRunEnd(markup);
        field.append(text_.substr(next, at_ - next));
    }
    row.isMended[index] = true;
    row.mayHoldMarkup[index] = markup;
}

bool CsvReader::endField() {
    if (at_ >= text_.size())
        return false;
    const char byte = text_[at_];
    if (byte == separator_) {
        ++at_;
        return true;
    }
    at_ += byte == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n' ? 2 : 1;
    ++line_;
    return false;
}

} // namespace imports
