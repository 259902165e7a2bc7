#pragma once

#include "core/Text.h"

#include <string>
#include <string_view>

namespace drill {

// Whose bytes a text is, so the screen decodes each through the right encoding.
enum class TextSource { Deck, UserFile };

// A text as the window shows it: the program's own words (UTF-8) followed by bytes from a file,
// which only the screen decodes. Either part may be empty.
struct ScreenText {
    std::string own;
    core::Text bytes;
    TextSource source = TextSource::Deck;

    static ScreenText ownText(std::string_view text) { return {std::string(text), {}, TextSource::Deck}; }
    static ScreenText deck(const core::Text& line, std::string_view prefix = {})
    {
        return {std::string(prefix), line, TextSource::Deck};
    }
    static ScreenText userFile(const core::Text& line) { return {{}, line, TextSource::UserFile}; }

    friend bool operator==(const ScreenText& a, const ScreenText& b)
    {
        return a.own == b.own && a.bytes == b.bytes && a.source == b.source;
    }
};

} // namespace drill
