#pragma once

#include <string>
#include <string_view>

namespace bench {

// A deck of about 100 bytes a card, the same on every run: a Shift-JIS question (0x5C among its
// second bytes), an English answer and a short explanation, each line ended by CR LF. Where
// marker is given, every markerSpacing-th answer ends in it.
std::string syntheticDeck(int cards, std::string_view marker = {}, int markerSpacing = 0);

} // namespace bench
