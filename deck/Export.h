#pragma once

#include <string>

namespace deck {

class Document;

// The cards as UTF-8 tab-separated text, one row a card (question, answer, explanation), behind
// "#separator:tab", "#html:false", "#deck:" (the title), "#deck encoding:" (the encoding the deck
// is saved in, which an import gives the new deck), "#unlearned:" and "#font size:" header
// lines. A field holding a tab, a quote or a leading '#' is quoted, so the text imports back to
// the same deck.
std::string exportTsv(const Document& document);

} // namespace deck
