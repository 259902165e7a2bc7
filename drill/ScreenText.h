#pragma once

#include "core/Text.h"
#include "core/TextCodec.h"

#include <string>
#include <string_view>

namespace drill {

// A text as the window shows it: bytes from a file, which only the screen decodes, between the
// program's own words (UTF-8) before and after them. Any part may be empty. The bytes carry the
// encoding of the file they came from, so a text stays readable on screen after another file
// with another encoding has been read.
struct ScreenText {
    std::string before;
    core::Text bytes;
    std::string after;
    core::TextEncoding encoding = core::TextEncoding::ShiftJis;

    static ScreenText ownText(std::string_view text) { return {std::string(text), {}, {}, {}}; }
    static ScreenText fileText(std::string_view before, const core::Text& bytes,
                               core::TextEncoding encoding, std::string_view after = {}) {
        return {std::string(before), bytes, std::string(after), encoding};
    }

    friend bool operator==(const ScreenText& a, const ScreenText& b) {
        return a.before == b.before && a.bytes == b.bytes && a.after == b.after &&
               a.encoding == b.encoding;
    }
};

} // namespace drill
