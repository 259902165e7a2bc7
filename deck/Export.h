#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace deck {

class Document;

// The cards as UTF-8 tab-separated text, one row a card (question, answer, explanation), behind
// "#separator:tab", "#html:false", "#notetype:Basic", "#columns:" (Front, Back, Explanation,
// Tags), "#tags column:4" (a column every row leaves empty), "#deck:" (the title), "#deck
// encoding:" (the encoding the deck is saved in, which an import gives the new deck), "#unlearned:"
// and "#font size:" header lines. A field holding a tab, a quote or a leading '#' is quoted, so the
// text imports back to the same deck.
std::string exportTsv(const Document& document);

// A code of a Shift-JIS deck that an export does not bring back: one of the codes that share
// their character with another code (the NEC-selected IBM extensions, NEC row 13's ≒≡∫√⊥∠∵∩∪,
// some IBM codes). The export writes the character; an import writes it as the code Shift-JIS
// gives it, so the deck comes back the same but for these bytes.
struct CodeNotKept {
    std::int32_t card = 0;
    // The character as UTF-8, and its code in the deck and as an import writes it.
    std::string character;
    std::uint32_t code = 0;
    std::uint32_t codeBack = 0;
};

// The first `limit` such codes in card order, and how many there are in all.
struct CodesNotKept {
    std::vector<CodeNotKept> first;
    std::size_t count = 0;
};
CodesNotKept codesNotKept(const Document& document, std::size_t limit);

// A warning in Japanese naming the codes and their cards; empty when there are none.
std::string codesNotKeptWarning(const CodesNotKept& codes);

} // namespace deck
