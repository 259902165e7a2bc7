#pragma once

#include "core/TextCodec.h"

#include <iconv.h>
#include <string>
#include <string_view>

namespace deckcli {

// A deck's text for the terminal: decoded with the deck's encoding and written in the encoding
// of the user's locale (LC_ALL, LC_CTYPE, LANG), so a Shift-JIS deck reads in a UTF-8
// terminal. UTF-8 also where the locale names none (the C locale). A Shift-JIS locale gets the
// program's own code page 932, any other locale the C library's converter; a character the
// locale's encoding has no code for is written "?".
class TerminalText {
public:
    explicit TerminalText(core::TextEncoding deckEncoding);
    ~TerminalText();
    TerminalText(const TerminalText&) = delete;
    TerminalText& operator=(const TerminalText&) = delete;

    void append(std::string& out, std::string_view deckBytes);

private:
    enum class Terminal { Utf8, ShiftJis, Other };

    // Through the C library's converter, for a locale neither UTF-8 nor Shift-JIS.
    void appendConverted(std::string& out, std::string_view utf8);

    core::TextEncoding deckEncoding_;
    Terminal terminal_ = Terminal::Utf8;
    iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
};

} // namespace deckcli
