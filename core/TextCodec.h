#pragma once

#include <string>
#include <string_view>

namespace core {

// How the screen reads a file's bytes. The bytes themselves are never converted.
enum class TextEncoding { ShiftJis, Utf8 };

// UTF-8 when the bytes are valid UTF-8 and hold at least one non-ASCII character, so that
// decks written on Linux show as written; Shift-JIS (code page 932) otherwise.
TextEncoding detectEncoding(std::string_view bytes) noexcept;

// Decodes for the screen. A byte sequence that is not valid in the encoding shows as U+FFFD.
std::string decodeToUtf8(std::string_view bytes, TextEncoding encoding);

// The longest beginning of the bytes, at most maxBytes long, that ends between two characters of
// the encoding, so that a text cut for the screen does not end in half a character.
std::string_view prefixOfWholeCharacters(std::string_view bytes, TextEncoding encoding,
                                         std::size_t maxBytes) noexcept;

// True when the bytes are valid UTF-8 (plain ASCII included).
bool isValidUtf8(std::string_view bytes) noexcept;

} // namespace core
