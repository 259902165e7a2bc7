#include "Import.h"

#include "CardText.h"
#include "CsvReader.h"
#include "Html.h"
#include "StoredLine.h"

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
    // Columns (from 0) that hold no card text: a note's id, type, deck or tags.
    std::vector<std::size_t> skippedColumns;
    std::int64_t lineCount = 0;
};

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

void refuseNonText(std::string_view bytes) {
    if (bytes.empty())
        throw ImportError("ファイルが空です");
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        throw ImportError(
            "UTF-16 のファイルは読めません。UTF-8 か Shift-JIS で保存し直してください");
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

} // namespace

ImportPreview ImportPreview::parse(std::string_view bytes, Separator separator) {
    refuseNonText(bytes);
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

    // Each row gives its fields and three CR LF for its separators and line end: a few bytes
    // more than it had, on rows of ordinary length.
    CardText out(text.size() + text.size() / 8 + 16);
    // The header the document fills in, so that the lines become a deck without moving a card.
    for (int line = 0; line < 3; ++line)
        out.endLine();
    Notes notes;
    CsvReader reader(text, separatorByte, headers.lineCount + 1);
    CsvRow row;
    std::vector<std::size_t> kept;
    std::int64_t lastLine = 0;
    while (reader.next(row)) {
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
                      "列が 1 つしかありません（問題と答えの 2 列が要ります）");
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
            if (html) {
                const std::string plain = htmlToText(field, preview.encoding_);
                htmlChanged = htmlChanged || plain != field;
                out.append(plain);
            } else {
                out.append(field);
            }
            out.endLine();
        }
        if (htmlChanged)
            mended.push_back("HTML のタグと文字参照を文字にしました");
        if (kept.size() == 2)
            out.endLine();
        for (std::string& message : mended)
            notes.add(row.line, ImportNote::Kind::Changed, std::move(message));
    }
    preview.notes_ = notes.take(lastLine);
    const std::size_t size = out.size();
    preview.lines_.assign(out.take(), size);
    return preview;
}

std::string ImportPreview::cellText(Cell cell) const {
    if (cell.row < 0 || cell.row >= cardCount())
        throw core::EStringListError(cell.row);
    return screenText(lines_.peek((cell.row + 1) * kColumnCount + static_cast<int>(cell.column)),
                      encoding_);
}

} // namespace deck
