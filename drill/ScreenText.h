#pragma once

#include "core/Text.h"

#include <string>
#include <string_view>

namespace drill {

// Whose bytes a text is, so the screen decodes each through the right encoding.
enum class TextSource { Deck, UserFile };

// A text as the window shows it: bytes from a file, which only the screen decodes, between the
// program's own words (UTF-8) before and after them. Any part may be empty.
struct ScreenText {
    std::string before;
    core::Text bytes;
    std::string after;
    TextSource source = TextSource::Deck;

    static ScreenText ownText(std::string_view text) { return {std::string(text), {}, {}, {}}; }
    static ScreenText deck(std::string_view before, const core::Text& line,
                           std::string_view after = {}) {
        return {std::string(before), line, std::string(after), TextSource::Deck};
    }
    static ScreenText userFile(const core::Text& line) {
        return {{}, line, {}, TextSource::UserFile};
    }

    friend bool operator==(const ScreenText& a, const ScreenText& b) {
        return a.before == b.before && a.bytes == b.bytes && a.after == b.after &&
               a.source == b.source;
    }
};

} // namespace drill
