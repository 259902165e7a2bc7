#pragma once

#include "core/TextCodec.h"

#include <cstddef>
#include <string_view>

namespace deck {

// What one pass over a table's bytes tells of its characters.
struct SourceCharacters {
    core::TextEncoding encoding = core::TextEncoding::ShiftJis;
    // Where the first byte that does not decode in the encoding stands, or npos.
    std::size_t firstUndecodable = std::string_view::npos;
    // The first character Shift-JIS has no code for, as UTF-8; empty when every one has (always
    // so in a Shift-JIS source). Only looked for in a UTF-8 source that decodes.
    std::string_view firstNotInShiftJis;
};

// UTF-8 when the bytes are UTF-8 (or marked so by a byte-order mark, which the caller has taken
// off), Shift-JIS when they are code page 932, else whichever the first non-ASCII character
// reads as, with the first byte that does not decode in it.
//
// One pass, eight ASCII bytes at a step and a table look-up a character: what the deck check
// would call undecodable and what the Shift-JIS encoder would refuse are read from tables built
// once from the code page itself. A call per character (to detect, then to decode, then to encode
// each) took a mostly-Japanese UTF-8 table of a million rows from ~ ms to ~ ms.
SourceCharacters scanCharacters(std::string_view text, bool markedUtf8);

// Whether the bytes decode in the encoding, as the deck check reads them.
bool decodesCleanly(std::string_view bytes, core::TextEncoding encoding);

// The first character of UTF-8 text that Shift-JIS has no code for, or "".
std::string_view firstNotInShiftJis(std::string_view utf8);

} // namespace deck
