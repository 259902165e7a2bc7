#pragma once

#include "core/TextCodec.h"

#include <iconv.h>
#include <ostream>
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

    // Appends the deck's bytes, converted, to out. Line breaks stay line breaks, so the texts of
    // many lines may be converted at once.
    void append(std::string& out, std::string_view deckBytes);

private:
    enum class Terminal { Utf8, ShiftJis, Other };

    // Through the C library's converter, for a locale neither UTF-8 nor Shift-JIS.
    void appendConverted(std::string& out, std::string_view utf8);

    core::TextEncoding deckEncoding_;
    Terminal terminal_ = Terminal::Utf8;
    iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
};

// Lines that end in a deck's text, written to out with that text in the terminal's form (or as the
// deck's bytes, without a terminal). The texts wait and are converted many lines at a time: the
// C library's converter costs about as much a call as a short question's characters (a million
// Shift-JIS questions took 110 ms of processor time at once, 210 ms one by one).
class TerminalLines {
public:
    TerminalLines(std::ostream& out, TerminalText* terminal)
        : out_(out)
        , terminal_(terminal) {}

    // One line: the fields as they stand, then the deck's text, which holds no line break.
    void add(std::string_view fields, std::string_view deckText);
    // Writes the lines that wait.
    void flush();

private:
    std::ostream& out_;
    TerminalText* terminal_;
    std::string fields_;
    std::string texts_;
};

} // namespace deckcli
