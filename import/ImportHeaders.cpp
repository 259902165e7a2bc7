#include "ImportHeaders.h"

#include "HeaderKeys.h"
#include "ImportError.h"
#include "core/Decimal.h"

#include <algorithm>
#include <array>

namespace imports {

namespace {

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

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::optional<core::TextEncoding> encodingNamed(std::string_view setting) {
    if (setting == "shift-jis" || setting == "shift_jis" || setting == "sjis" || setting == "cp932")
        return core::TextEncoding::ShiftJis;
    if (setting == "utf-8" || setting == "utf8")
        return core::TextEncoding::Utf8;
    return std::nullopt;
}

void readHeader(Headers& headers, std::string_view key, std::string_view value) {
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
        headers.deckName = value;
    } else if (name == kDeckEncodingKey) {
        headers.deckEncoding = encodingNamed(setting);
    } else if (name == "columns") {
        headers.columns = value;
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

// A line a table's writer puts before its rows, which says nothing of the separator.
bool isLeadingNote(std::string_view line) {
    return trimmed(line).empty() || line.starts_with('#') ||
           lowerAscii(line.substr(0, 5)) == "tags:";
}

// The names a first row gives its columns, lower case, in UTF-8.
constexpr std::array<std::string_view, 30> kColumnNames = {
    "question", "answer",      "explanation", "front",    "back", "term",  "definition", "word",
    "meaning",  "translation", "english",     "japanese", "note", "notes", "example",    "問題",
    "答え",     "解答",        "解説",        "表",       "裏",   "質問",  "回答",       "英語",
    "日本語",   "意味",        "単語",        "英文",     "和訳", "説明"};

bool isColumnName(std::string_view field, core::TextEncoding encoding) {
    const std::string name = lowerAscii(trimmed(core::decodeToUtf8(field, encoding)));
    return std::find(kColumnNames.begin(), kColumnNames.end(), name) != kColumnNames.end();
}

} // namespace

Headers readHeaders(std::string_view& text) {
    Headers headers;
    while (text.starts_with('#')) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || !isHeaderKey(line.substr(1, colon - 1)))
            break;
        std::string_view value = line.substr(colon + 1);
        const std::size_t kept = value.find_last_not_of(",\t");
        value = value.substr(0, kept == std::string_view::npos ? 0 : kept + 1);
        readHeader(headers, line.substr(1, colon - 1), value);
        ++headers.lineCount;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    std::sort(headers.skippedColumns.begin(), headers.skippedColumns.end());
    return headers;
}

char detectSeparator(std::string_view text) {
    std::string_view row = text;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        if (!isLeadingNote(rest.substr(0, end))) {
            row = rest;
            break;
        }
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    bool quoted = false;
    bool comma = false;
    for (const char byte : row) {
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

bool looksLikeColumnNames(const std::vector<std::string_view>& fields, const Headers& headers,
                          char separator, core::TextEncoding encoding) {
    if (fields.size() < 2)
        return false;
    if (isColumnName(fields[0], encoding) && isColumnName(fields[1], encoding))
        return true;
    if (!headers.columns)
        return false;
    std::string_view names = *headers.columns;
    for (const std::string_view field : fields) {
        const std::size_t end = names.find(separator);
        if (lowerAscii(trimmed(names.substr(0, end))) != lowerAscii(trimmed(field)))
            return false;
        if (end == std::string_view::npos)
            return true;
        names.remove_prefix(end + 1);
    }
    return true;
}

} // namespace imports
