/*
 * Turns UTF-8 literals into the code page 932 bytes that test decks are built from, throwing when
 * iconv reports an error.
 */
#include "ShiftJisText.h"

#include <iconv.h>
#include <stdexcept>
#include <string>

QByteArray shiftJis(const char* utf8) {
    iconv_t converter = iconv_open("CP932", "UTF-8");
    std::string in(utf8);
    // A code page 932 character takes at most two bytes, so doubling always leaves room.
    std::string out(in.size() * 2 + 1, '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1))
        throw std::runtime_error("text has no code page 932 form");
    // The bytes left over are cut off, as is the spare one.
    return QByteArray(out.data(), static_cast<qsizetype>(out.size() - outLeft));
}

QByteArray shiftJisLines(std::initializer_list<const char*> lines) {
    QByteArray bytes;
    for (const char* line : lines)
        bytes += shiftJis(line) + "\r\n";
    return bytes;
}
