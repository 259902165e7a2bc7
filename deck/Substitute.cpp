#include "Substitute.h"

#include "SubstituteTable.h"
#include "core/Utf8.h"

#include <algorithm>
#include <cstdio>

namespace deck {
namespace {

// The length of the UTF-8 character the text starts with, or 0 for a byte that begins none.
std::size_t characterLength(std::string_view text) {
    const std::size_t length = core::utf8Length(static_cast<unsigned char>(text.front()));
    if (length > text.size() || !core::isValidUtf8(text.substr(0, length)))
        return 0;
    return length;
}

char32_t codePointOf(std::string_view character) {
    if (character.empty() || characterLength(character) != character.size())
        return 0xFFFD;
    return core::codePointOfUtf8(character);
}

bool holds(std::string_view character, core::TextEncoding target) {
    return core::encodeFromUtf8(character, target).unencodable.empty();
}

} // namespace

std::string codePointText(std::string_view character) {
    char text[12];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePointOf(character)));
    return text;
}

std::optional<std::string> usualSubstitute(std::string_view character, core::TextEncoding target) {
    const char32_t code = codePointOf(character);
    const auto found = std::lower_bound(
        kSubstitutes.begin(), kSubstitutes.end(), code,
        [](const SubstitutePair& pair, char32_t wanted) { return pair.character < wanted; });
    if (found == kSubstitutes.end() || found->character != code)
        return std::nullopt;
    std::string substitute;
    core::appendUtf8(substitute, found->substitute);
    if (!holds(substitute, target))
        return std::nullopt;
    return substitute;
}

std::string withSubstitutes(std::string_view textUtf8, core::TextEncoding target) {
    std::string out;
    out.reserve(textUtf8.size());
    while (!textUtf8.empty()) {
        const std::size_t length = std::max<std::size_t>(characterLength(textUtf8), 1);
        const std::string_view character = textUtf8.substr(0, length);
        std::optional<std::string> substitute;
        if (length > 1 && !holds(character, target))
            substitute = usualSubstitute(character, target);
        out += substitute ? std::string_view(*substitute) : character;
        textUtf8.remove_prefix(length);
    }
    return out;
}

} // namespace deck
