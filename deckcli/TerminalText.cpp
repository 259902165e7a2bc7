#include "TerminalText.h"

#include "core/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <langinfo.h>

namespace deckcli {

namespace {

// The name of the locale's encoding (UTF-8, SHIFT_JIS, EUC-JP, ANSI_X3.4-1968 for the C
// locale), empty where the locale cannot be set.
std::string localeEncoding() {
    // Only long enough to ask: the rest of the program reads bytes the C locale's way.
    const char* const current = std::setlocale(LC_CTYPE, nullptr);
    const std::string kept = current != nullptr ? current : "C";
    std::string name;
    if (std::setlocale(LC_CTYPE, "") != nullptr)
        name = ::nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, kept.c_str());
    return name;
}

// Upper case without "-" and "_", so the spellings of one name compare equal.
std::string plainName(const std::string& name) {
    std::string plain;
    for (const char c : name) {
        if (c != '-' && c != '_')
            plain += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return plain;
}

bool namesShiftJis(const std::string& encoding) {
    return encoding == "SHIFTJIS" || encoding == "SJIS" || encoding == "CP932" ||
           encoding == "WINDOWS31J" || encoding == "MSKANJI";
}

// The C locale's "ANSI_X3.4-1968", or a locale that could not be set, is most often a UTF-8
// terminal whose locale was not passed on (a container, a remote shell).
bool namesUtf8OrNothing(const std::string& encoding) {
    return encoding.empty() || encoding == "UTF8" || encoding == "ANSIX3.41968" ||
           encoding == "ASCII" || encoding == "USASCII";
}

void appendShiftJis(std::string& out, std::string_view utf8) {
    for (;;) {
        const core::Encoded encoded = core::encodeFromUtf8(utf8, core::TextEncoding::ShiftJis);
        if (encoded.unencodable.empty()) {
            out += encoded.bytes;
            return;
        }
        // No code for this character: a "?" stands for it.
        const auto held = static_cast<std::size_t>(encoded.unencodable.data() - utf8.data());
        out += core::encodeFromUtf8(utf8.substr(0, held), core::TextEncoding::ShiftJis).bytes;
        out += '?';
        utf8.remove_prefix(held + encoded.unencodable.size());
    }
}

} // namespace

TerminalText::TerminalText(core::TextEncoding deckEncoding)
    : deckEncoding_(deckEncoding) {
    const std::string encoding = localeEncoding();
    const std::string plain = plainName(encoding);
    if (namesUtf8OrNothing(plain))
        return;
    if (namesShiftJis(plain)) {
        terminal_ = Terminal::ShiftJis;
        return;
    }
    converter_ = ::iconv_open(encoding.c_str(), "UTF-8");
    if (converter_ != reinterpret_cast<iconv_t>(-1))
        terminal_ = Terminal::Other;
}

TerminalText::~TerminalText() {
    if (converter_ != reinterpret_cast<iconv_t>(-1))
        ::iconv_close(converter_);
}

void TerminalText::append(std::string& out, std::string_view deckBytes) {
    if (terminal_ == Terminal::ShiftJis && deckEncoding_ == core::TextEncoding::ShiftJis) {
        out += deckBytes;
        return;
    }
    const std::string utf8 = core::decodeToUtf8(deckBytes, deckEncoding_);
    if (terminal_ == Terminal::Utf8)
        out += utf8;
    else if (terminal_ == Terminal::ShiftJis)
        appendShiftJis(out, utf8);
    else
        appendConverted(out, utf8);
}

void TerminalText::appendConverted(std::string& out, std::string_view utf8) {
    while (!utf8.empty()) {
        char buffer[4096];
        char* in = const_cast<char*>(utf8.data());
        std::size_t inLeft = utf8.size();
        char* written = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t result = ::iconv(converter_, &in, &inLeft, &written, &room);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(written - buffer));
        utf8.remove_prefix(utf8.size() - inLeft);
        if (result == static_cast<std::size_t>(-1) && error != E2BIG) {
            // No code for the next character in the locale's encoding.
            out += '?';
            utf8.remove_prefix(
                std::min(core::utf8Length(static_cast<unsigned char>(utf8.front())), utf8.size()));
        }
    }
    // A shifting encoding (ISO-2022-JP) ends in its first state, as the text after it expects.
    char buffer[16];
    char* written = buffer;
    std::size_t room = sizeof buffer;
    ::iconv(converter_, nullptr, nullptr, &written, &room);
    out.append(buffer, static_cast<std::size_t>(written - buffer));
}

void TerminalLines::add(std::string_view fields, std::string_view deckText) {
    fields_ += fields;
    fields_ += '\n';
    texts_ += deckText;
    texts_ += '\n';
    if (fields_.size() + texts_.size() >= 1 << 20)
        flush();
}

void TerminalLines::flush() {
    std::string shown;
    if (terminal_ != nullptr)
        terminal_->append(shown, texts_);
    else
        shown.swap(texts_);
    std::string text;
    text.reserve(fields_.size() + shown.size());
    std::size_t field = 0;
    std::size_t shownAt = 0;
    while (field < fields_.size()) {
        const std::size_t fieldEnd = fields_.find('\n', field);
        const std::size_t shownEnd = std::min(shown.find('\n', shownAt), shown.size());
        text.append(fields_, field, fieldEnd - field);
        text.append(shown, shownAt, shownEnd - shownAt);
        text += '\n';
        field = fieldEnd + 1;
        shownAt = shownEnd + 1;
    }
    out_ << text;
    fields_.clear();
    texts_.clear();
}

} // namespace deckcli
