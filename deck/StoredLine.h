#pragma once

#include "core/Text.h"
#include "core/TextCodec.h"

#include <string>
#include <string_view>

namespace deck {

// A document holds its lines in the encoding they were read in. A text typed into a Shift-JIS
// deck with a character that Shift-JIS lacks cannot be held that way; it is kept as UTF-8 behind
// a NUL byte, which no line read from a file can hold, until a save tells the user about it. The
// mark travels with the line through every move, delete and undo.
inline constexpr char kUtf8Mark = '\0';

inline bool isMarkedUtf8(std::string_view stored) noexcept {
    return !stored.empty() && stored.front() == kUtf8Mark;
}

// The line a UTF-8 text (without line breaks) is held as in a deck of the given encoding.
core::Text storedLine(std::string_view textUtf8, core::TextEncoding encoding);

// A held line as UTF-8 for the screen.
std::string screenText(std::string_view stored, core::TextEncoding encoding);

struct SingleLine {
    std::string text;
    bool lineBreaksReplaced = false;
};

// CR LF, a lone CR, a lone LF (and a NUL, which would end a line as read) each become a space.
SingleLine replaceLineBreaks(std::string_view textUtf8);

} // namespace deck
