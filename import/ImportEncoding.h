#pragma once

#include "core/TextCodec.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace imports {

// What one pass over a table's bytes tells of its characters.
struct SourceCharacters {
    core::TextEncoding encoding = core::TextEncoding::ShiftJis;
    // Where the first byte that does not decode in the encoding stands, or npos.
    std::size_t firstUndecodable = std::string_view::npos;
    // The first character Shift-JIS has no code for, as UTF-8; empty when every one has (always
    // so in a Shift-JIS source). Only looked for in a UTF-8 source that decodes, when asked.
    std::string_view firstNotInShiftJis;
};

// UTF-8 when the bytes are UTF-8 (or marked so by a byte-order mark, which the caller has taken
// off), Shift-JIS when they are code page 932, else whichever the first non-ASCII character
// reads as, with the first byte that does not decode in it.
//
// One pass for each encoding tried, eight ASCII bytes at a step and a table look-up a character:
// what the deck check would call undecodable and what the Shift-JIS encoder would refuse are
// read from tables built once from the code page itself (a few milliseconds, on the first table
// that is not plain ASCII). Where the processor has AVX2, UTF-8 is checked 32 bytes at a step
// and Shift-JIS 64, the pairs of the common rows against their rows' ranges in the vector: the
// check of a 141 MB Japanese table takes 12 ms instead of 91 ms. Looking up whether Shift-JIS
// holds each character of UTF-8 is what lets a new deck be Shift-JIS.
SourceCharacters scanCharacters(std::string_view text, bool markedUtf8, bool lookForShiftJis);

// What a piece of a text that begins and ends between lines tells of its characters, for a
// look in pieces on two threads (CharacterLook); positions are the piece's own. A line end is a
// character of its own in both encodings, so pieces cut there read as the whole text does.
struct PieceCharacters {
    // npos where the piece is all ASCII.
    std::size_t firstNonAscii = std::string_view::npos;
    std::size_t utf8Failure = std::string_view::npos;
    // Before any UTF-8 failure, as scanCharacters looks.
    std::string_view notInShiftJis;
    // Looked for only where the piece is no UTF-8; npos when it is Shift-JIS.
    std::optional<std::size_t> shiftJisFailure;
};
PieceCharacters scanPiece(std::string_view piece);
// Where Shift-JIS fails to decode from `from` on, or npos.
std::size_t shiftJisFailureFrom(std::string_view text, std::size_t from);

// Whether the bytes decode in the encoding, as the deck check reads them.
bool decodesCleanly(std::string_view bytes, core::TextEncoding encoding);

// The first character of UTF-8 text that Shift-JIS has no code for, or "".
std::string_view firstNotInShiftJis(std::string_view utf8);

} // namespace imports
