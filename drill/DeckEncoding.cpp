#include "DeckEncoding.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace drill {
namespace {

bool isAscii(std::string_view bytes) noexcept {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if ((word & 0x8080808080808080ull) != 0)
            return false;
    }
    for (; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

core::TextEncoding encodingOfLines(const core::LineList& lines) noexcept {
    // Line ends are never part of a UTF-8 sequence, so the whole text is valid UTF-8 exactly when
    // every line is. Plain ASCII lines, the bulk of a deck, are passed over in one quick look; the
    // detector, which says Shift-JIS for them too, sees only the lines with other bytes.
    bool sawNonAscii = false;
    for (std::int32_t index = 0; index < lines.count(); ++index) {
        const std::string_view line = lines.peek(index);
        if (isAscii(line))
            continue;
        if (core::detectEncoding(line) != core::TextEncoding::Utf8)
            return core::TextEncoding::ShiftJis;
        sawNonAscii = true;
    }
    return sawNonAscii ? core::TextEncoding::Utf8 : core::TextEncoding::ShiftJis;
}

} // namespace drill
