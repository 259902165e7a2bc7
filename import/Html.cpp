#include "Html.h"

#include "core/Utf8.h"

#include <array>
#include <cstdint>
#include <optional>

namespace imports {

namespace {

bool isLetter(char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

char lower(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : byte;
}

struct NamedReference {
    std::string_view name;
    std::string_view text;
};

// The references a flashcard program or a spreadsheet writes; others stay as they stand.
constexpr std::array kNamedReferences{
    NamedReference{"amp", "&"},         NamedReference{"lt", "<"},
    NamedReference{"gt", ">"},          NamedReference{"quot", "\""},
    NamedReference{"apos", "'"},        NamedReference{"nbsp", " "},
    NamedReference{"hellip", "\u2026"}, NamedReference{"mdash", "\u2014"},
    NamedReference{"ndash", "\u2013"},  NamedReference{"times", "\u00D7"},
    NamedReference{"divide", "\u00F7"}, NamedReference{"yen", "\u00A5"},
    NamedReference{"copy", "\u00A9"},   NamedReference{"deg", "\u00B0"},
    NamedReference{"larr", "\u2190"},   NamedReference{"rarr", "\u2192"},
    NamedReference{"lsquo", "\u2018"},  NamedReference{"rsquo", "\u2019"},
    NamedReference{"ldquo", "\u201C"},  NamedReference{"rdquo", "\u201D"},
};

constexpr std::array<std::string_view, 24> kBlockTags{
    "br", "div", "p",  "li", "ul", "ol", "tr", "td",         "th",  "table", "tbody", "thead",
    "h1", "h2",  "h3", "h4", "h5", "h6", "hr", "blockquote", "pre", "dl",    "dt",    "dd",
};

// The reference at the start of text ("&...;"): its length and its text, or nullopt.
std::optional<std::pair<std::size_t, std::string>> referenceAt(std::string_view text) {
    const std::size_t end = text.find(';');
    if (end == std::string_view::npos || end < 2 || end > 10)
        return std::nullopt;
    const std::string_view name = text.substr(1, end - 1);
    if (name[0] == '#') {
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty())
            return std::nullopt;
        std::uint32_t code = 0;
        for (const char digit : digits) {
            int value;
            if (digit >= '0' && digit <= '9')
                value = digit - '0';
            else if (hex && lower(digit) >= 'a' && lower(digit) <= 'f')
                value = lower(digit) - 'a' + 10;
            else
                return std::nullopt;
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
            if (code > 0x10FFFF)
                return std::nullopt;
        }
        // No NUL, surrogate or line break: a deck line cannot hold them.
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        std::string out;
        // A line break or a no-break space becomes a plain space: a deck line holds neither.
        core::appendUtf8(out, code == '\n' || code == '\r' || code == 0xA0 ? ' ' : code);
        return std::pair{end + 1, out};
    }
    for (const NamedReference& reference : kNamedReferences) {
        if (reference.name == name)
            return std::pair{end + 1, std::string(reference.text)};
    }
    return std::nullopt;
}

// The length of the tag or comment at the start of text, or 0 when '<' starts none.
std::size_t tagLength(std::string_view text) {
    if (text.starts_with("<!--")) {
        const std::size_t end = text.find("-->", 4);
        return end == std::string_view::npos ? 0 : end + 3;
    }
    const std::size_t nameAt = text.size() > 1 && text[1] == '/' ? 2 : 1;
    if (text.size() <= nameAt || !isLetter(text[nameAt]))
        return 0;
    const std::size_t end = text.find_first_of("<>", nameAt);
    if (end == std::string_view::npos || text[end] != '>')
        return 0;
    return end + 1;
}

bool isBlockTag(std::string_view tag) {
    std::size_t at = tag.size() > 1 && tag[1] == '/' ? 2 : 1;
    std::string name;
    while (at < tag.size() && (isLetter(tag[at]) || (tag[at] >= '0' && tag[at] <= '9')))
        name += lower(tag[at++]);
    for (const std::string_view block : kBlockTags) {
        if (name == block)
            return true;
    }
    return false;
}

} // namespace

bool looksLikeHtml(std::string_view field) {
    for (std::size_t at = field.find_first_of("<&"); at != std::string_view::npos;
         at = field.find_first_of("<&", at + 1)) {
        const std::string_view rest = field.substr(at);
        if (rest[0] == '<' ? tagLength(rest) > 0 : referenceAt(rest).has_value())
            return true;
    }
    return false;
}

std::string htmlToText(std::string_view field, core::TextEncoding encoding) {
    std::string out;
    out.reserve(field.size());
    // A block tag gives one space between the texts around it, none at either end of the field.
    bool spacePending = false;
    const auto emit = [&](std::string_view text) {
        if (spacePending && !out.empty() && out.back() != ' ' && text != " ")
            out += ' ';
        spacePending = false;
        out += text;
    };
    for (std::size_t at = 0; at < field.size();) {
        const std::string_view rest = field.substr(at);
        if (rest[0] == '<') {
            if (const std::size_t length = tagLength(rest)) {
                spacePending = spacePending || isBlockTag(rest.substr(0, length));
                at += length;
                continue;
            }
        } else if (rest[0] == '&') {
            if (const auto reference = referenceAt(rest)) {
                const core::Encoded encoded = core::encodeFromUtf8(reference->second, encoding);
                if (encoded.unencodable.empty()) {
                    emit(encoded.bytes);
                    at += reference->first;
                    continue;
                }
            }
        }
        const std::size_t next = field.find_first_of("<&", at + 1);
        const std::size_t end = next == std::string_view::npos ? field.size() : next;
        emit(field.substr(at, end - at));
        at = end;
    }
    return out;
}

} // namespace imports
