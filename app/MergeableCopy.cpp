#include "MergeableCopy.h"

#include "DeckMerge.h"

#include <algorithm>

namespace app {

namespace {

// Line by line: the lines of the deck in memory may have been changed since they were read.
bool isAscii(const core::LineList& lines) {
    for (std::int32_t line = 0; line < lines.count(); ++line) {
        const std::string_view bytes = lines.peek(line);
        if (!std::all_of(bytes.begin(), bytes.end(),
                         [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }))
            return false;
    }
    return true;
}

} // namespace

CopyRefusal checkMergeable(DeckFile& copy, DeckFile& deck) {
    if (isAscii(copy.lines))
        copy.encoding = deck.encoding;
    else if (isAscii(deck.lines))
        deck.encoding = copy.encoding;
    if (!shareCards(deck.lines, copy.lines))
        return CopyRefusal::SharesNoCard;
    if (copy.encoding != deck.encoding)
        return CopyRefusal::OtherEncoding;
    return CopyRefusal::None;
}

} // namespace app
