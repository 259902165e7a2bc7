#include "Find.h"

#include "Document.h"
#include "StoredLine.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace deck {

namespace {

bool isAsciiLetter(unsigned char byte) {
    return (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z';
}

bool isShiftJisLead(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// A needle in one encoding, with the positions where a Latin letter may match either case.
// In Shift-JIS a second byte may look like a letter; only bytes that are characters of their
// own fold.
class Needle {
public:
    Needle(std::string bytes, core::TextEncoding encoding)
        : bytes_(std::move(bytes))
        , folds_(bytes_.size(), false)
        , shiftJis_(encoding == core::TextEncoding::ShiftJis) {
        for (std::size_t i = 0; i < bytes_.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes_[i]);
            if (shiftJis_ && isShiftJisLead(byte)) {
                ++i;
                continue;
            }
            if (isAsciiLetter(byte)) {
                folds_[i] = true;
                bytes_[i] = static_cast<char>(byte | 0x20);
            }
        }
    }

    bool empty() const noexcept { return bytes_.empty(); }

    bool foundIn(std::string_view line) const {
        if (bytes_.empty() || line.size() < bytes_.size())
            return false;
        const std::size_t last = line.size() - bytes_.size();
        const auto first = static_cast<unsigned char>(bytes_[0]);
        for (std::size_t at = 0; at <= last; ++at) {
            // The first byte is looked for on its own, the cheap test that rules out most places.
            if (folds_[0]) {
                while (at <= last && (static_cast<unsigned char>(line[at]) | 0x20) != first)
                    ++at;
            } else {
                const void* hit = std::memchr(line.data() + at, first, last - at + 1);
                if (hit == nullptr)
                    return false;
                at = static_cast<std::size_t>(static_cast<const char*>(hit) - line.data());
            }
            if (at > last)
                return false;
            if (matchesAt(line, at) && (!shiftJis_ || startsCharacter(line, at)))
                return true;
        }
        return false;
    }

private:
    bool matchesAt(std::string_view line, std::size_t at) const {
        for (std::size_t i = 0; i < bytes_.size(); ++i) {
            const auto byte = static_cast<unsigned char>(line[at + i]);
            const auto wanted = static_cast<unsigned char>(bytes_[i]);
            if ((folds_[i] ? (byte | 0x20) : byte) != wanted)
                return false;
        }
        return true;
    }

    // Whether a Shift-JIS character starts at the offset, not the second byte of one.
    static bool startsCharacter(std::string_view line, std::size_t offset) {
        std::size_t at = 0;
        while (at < offset)
            at += isShiftJisLead(static_cast<unsigned char>(line[at])) ? 2 : 1;
        return at == offset;
    }

    std::string bytes_;
    std::vector<bool> folds_;
    bool shiftJis_;
};

} // namespace

std::optional<Cell> findCell(const Document& document, Cell from, std::string_view needleUtf8,
                             FindDirection direction) {
    const std::int64_t cells = std::int64_t{document.cardCount()} * kColumnCount;
    if (needleUtf8.empty() || cells == 0)
        return std::nullopt;
    core::Encoded encoded = core::encodeFromUtf8(needleUtf8, document.heldEncoding());
    // A needle the deck's encoding cannot hold can only be in lines typed with such characters.
    const Needle held(encoded.unencodable.empty() ? std::move(encoded.bytes) : std::string(),
                      document.heldEncoding());
    const Needle typed(std::string(needleUtf8), core::TextEncoding::Utf8);

    std::int64_t start = std::int64_t{from.row} * kColumnCount + static_cast<int>(from.column);
    start = std::clamp<std::int64_t>(start, 0, cells - 1);
    const std::int64_t step = direction == FindDirection::Forward ? 1 : cells - 1;
    const core::LineList& lines = document.lines();
    for (std::int64_t i = 1, cell = start; i <= cells; ++i) {
        cell = (cell + step) % cells;
        const std::string_view line = lines.peek(static_cast<std::int32_t>(3 + cell));
        const bool found = isMarkedUtf8(line) ? typed.foundIn(line.substr(1)) : held.foundIn(line);
        if (found)
            return Cell{static_cast<std::int32_t>(cell / kColumnCount),
                        static_cast<Column>(cell % kColumnCount)};
    }
    return std::nullopt;
}

} // namespace deck
