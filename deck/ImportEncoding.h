#pragma once

#include "core/TextCodec.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace deck {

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
// (91 ms to 12 ms of processor time on a mostly-Japanese table of 141 MB) and Shift-JIS 64
// bytes at a step, with the pairs of the common rows checked against their rows' ranges in the
// vector (41 ms to 20 ms on a Shift-JIS table of 89 MB). Looking up whether Shift-JIS holds each
// character of UTF-8 costs 59 ms more on the Japanese table; it is what lets a new deck be
// Shift-JIS.
SourceCharacters scanCharacters(std::string_view text, bool markedUtf8, bool lookForShiftJis);

// The same look in two parts, for two threads: the part before `split` first, while the other
// thread does other work, then the rest, with the first part's answer. Whatever the split, the
// answer is scanCharacters'.
struct FirstPartCharacters {
    // The answer for the whole text, where the first part alone settles it (it is no UTF-8).
    std::optional<SourceCharacters> whole;
    bool allAscii = true;
    std::string_view firstNotInShiftJis;
};
FirstPartCharacters scanFirstPart(std::string_view text, std::size_t split, bool markedUtf8,
                                  bool lookForShiftJis);
SourceCharacters scanRest(std::string_view text, std::size_t split,
                          const FirstPartCharacters& first, bool markedUtf8, bool lookForShiftJis);
// The byte at or before `near` where a UTF-8 character begins (or `near`, within three bytes of
// which none does), so that each part holds whole characters.
std::size_t characterBoundaryNear(std::string_view text, std::size_t near);

// Whether the bytes decode in the encoding, as the deck check reads them.
bool decodesCleanly(std::string_view bytes, core::TextEncoding encoding);

// The first character of UTF-8 text that Shift-JIS has no code for, or "".
std::string_view firstNotInShiftJis(std::string_view utf8);

} // namespace deck
