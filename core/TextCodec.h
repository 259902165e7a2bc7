#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace core {

// How the screen reads a file's bytes. Loading and saving keep the bytes as they are; only an
// explicit change of encoding (the deck editor's save as UTF-8, `pelnaro-deck convert`) converts
// them.
enum class TextEncoding { ShiftJis, Utf8 };

// UTF-8 when the bytes are valid UTF-8 and hold at least one non-ASCII character, so that
// decks written on Linux show as written; Shift-JIS (code page 932) otherwise.
TextEncoding detectEncoding(std::string_view bytes) noexcept;

// "Shift-JIS" or "UTF-8", for messages.
std::string_view encodingName(TextEncoding encoding) noexcept;

// Decodes for the screen. A byte sequence that is not valid in the encoding shows as U+FFFD.
std::string decodeToUtf8(std::string_view bytes, TextEncoding encoding);

// The bytes of a UTF-8 text in an encoding, or where that failed.
struct Encoded {
    // Empty when a character failed.
    std::string bytes;
    // The first character the encoding cannot hold (or, in text that is not valid UTF-8, the
    // first byte that begins no character), as it stands in the text; empty when all went in.
    std::string_view unencodable;
};

// Encodes for a file. A Shift-JIS code counts only when it decodes back to the same character,
// so a character is never written as a look-alike (U+00A5 YEN SIGN is not 0x5C); the one
// exception are the seven codes with two Unicode mappings (0x8160 is both U+301C WAVE DASH and
// U+FF5E FULLWIDTH TILDE), where either mapping is written as the code.
Encoded encodeFromUtf8(std::string_view utf8, TextEncoding encoding);

// Every code of code page 932 that may stand for a character (each byte from 0x80, each lead
// byte with each trail byte), with what it decodes to: UTF-8, U+FFFD where it decodes to nothing.
void forEachShiftJisCode(const std::function<void(std::uint32_t, std::string_view)>& visit);

// Whether encodeFromUtf8 writes the character in Shift-JIS (ASCII included).
bool hasShiftJisCode(char32_t character);

// The same Shift-JIS bytes encodeFromUtf8 gives, written from out on (which has room for
// utf8.size() + 1 bytes: no character is longer in Shift-JIS, and a character is written two
// bytes at a time), for text with many lines to convert:
// one table look-up a character. The end of what was written, or nullptr where a byte is not
// UTF-8 or a character has no code (encodeFromUtf8 then names it).
char* writeShiftJis(std::string_view utf8, char* out);

// The longest beginning of the bytes, at most maxBytes long, that ends between two characters of
// the encoding, so that a text cut for the screen does not end in half a character.
std::string_view prefixOfWholeCharacters(std::string_view bytes, TextEncoding encoding,
                                         std::size_t maxBytes) noexcept;

// The bytes decoded for the screen, at most maxBytes of them (prefixOfWholeCharacters), with
// "…（以下省略）" after them where the text goes on.
std::string shownText(std::string_view bytes, TextEncoding encoding, std::size_t maxBytes);

// A byte that begins a two-byte character of code page 932, and one that may follow it.
constexpr bool isShiftJisLeadByte(unsigned char byte) noexcept {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
constexpr bool isShiftJisTrailByte(unsigned char byte) noexcept {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// The code point of one whole, valid UTF-8 character (one to four bytes).
constexpr char32_t codePointOfUtf8(std::string_view character) noexcept {
    const auto byte = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(character[i]));
    };
    switch (character.size()) {
    case 1:
        return byte(0);
    case 2:
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 |
               (byte(3) & 0x3F);
    }
}

// U+FFFD as UTF-8: what the screen shows for bytes that do not decode.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// True when the bytes are valid UTF-8 (plain ASCII included).
bool isValidUtf8(std::string_view bytes) noexcept;

} // namespace core
