#include "CsvReader.h"

#include "Import.h"

namespace deck {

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

std::string& CsvReader::startField(CsvRow& row) {
    if (row.fieldCount == row.fields.size()) {
        row.fields.emplace_back();
        row.mayHoldMarkup.push_back(false);
    }
    std::string& field = row.fields[row.fieldCount];
    field.clear();
    row.mayHoldMarkup[row.fieldCount] = false;
    ++row.fieldCount;
    return field;
}

bool CsvReader::next(CsvRow& row) {
    if (at_ >= text_.size())
        return false;
    row.line = line_;
    row.fieldCount = 0;
    row.lineBreaksReplaced = false;
    row.strayCarriageReturn = false;
    row.textAfterClosingQuote = false;
    do {
        std::string& field = startField(row);
        if (at_ < text_.size() && text_[at_] == '"')
            readQuoted(row, field);
        readPlain(row, field);
    } while (endField());
    return true;
}

void CsvReader::readQuoted(CsvRow& row, std::string& field) {
    const std::int64_t startLine = line_;
    ++at_;
    for (;;) {
        const std::size_t stop = text_.find_first_of("\"\r\n", at_);
        if (stop == std::string_view::npos)
            throw ImportError(std::to_string(startLine) +
                              " 行目で始まる引用符 \" が閉じられていません");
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
    row.mayHoldMarkup[row.fieldCount - 1] = field.find_first_of("<&") != std::string::npos;
    // Text between the closing quote and the separator is kept as it stands.
    if (at_ < text_.size() && classes_[static_cast<unsigned char>(text_[at_])] != Ends)
        row.textAfterClosingQuote = true;
}

void CsvReader::readPlain(CsvRow& row, std::string& field) {
    bool markup = false;
    for (;;) {
        const std::size_t start = at_;
        // The bulk of a file: plain bytes up to the separator or the line end.
        while (at_ < text_.size()) {
            const ByteClass kind = classes_[static_cast<unsigned char>(text_[at_])];
            if (kind == Ends)
                break;
            markup = markup || kind == Markup;
            ++at_;
        }
        field.append(text_.substr(start, at_ - start));
        const bool strayCarriageReturn = at_ < text_.size() && text_[at_] == '\r' &&
                                         !carriageReturnEndsRow_ &&
                                         (at_ + 1 >= text_.size() || text_[at_ + 1] != '\n');
        if (!strayCarriageReturn)
            break;
        field += ' ';
        row.strayCarriageReturn = true;
        ++at_;
    }
    if (markup)
        row.mayHoldMarkup[row.fieldCount - 1] = true;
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

} // namespace deck
