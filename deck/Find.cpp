#include "Find.h"

#include "Document.h"
#include "StoredLine.h"
#include "core/DeckLayout.h"
#include "core/TextCodec.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace deck {

namespace {

constexpr std::int64_t kHeaderLines = core::deck_layout::kHeaderLines;
constexpr std::size_t kNotFound = std::string_view::npos;

bool isAsciiLetter(unsigned char byte) {
    return (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z';
}

// A needle in one encoding, with the positions where a Latin letter may match either case.
// In Shift-JIS a second byte may look like a letter; only bytes that are characters of their
// own fold.
class Needle {
public:
    Needle(std::string bytes, core::TextEncoding encoding)
        : bytes_(std::move(bytes))
        , folds_(bytes_.size(), '\0')
        , shiftJis_(encoding == core::TextEncoding::ShiftJis) {
        for (std::size_t i = 0; i < bytes_.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes_[i]);
            if (shiftJis_ && core::isShiftJisLeadByte(byte)) {
                ++i;
                continue;
            }
            if (isAsciiLetter(byte)) {
                folds_[i] = 0x20;
                bytes_[i] = static_cast<char>(byte | 0x20);
            }
        }
    }

    bool empty() const noexcept { return bytes_.empty(); }
    std::size_t size() const noexcept { return bytes_.size(); }

    // Whether the line holds the needle at the start of a character.
    bool foundIn(std::string_view line) const {
        for (std::size_t at = find(line, 0); at != kNotFound; at = find(line, at + 1)) {
            if (startsCharacter(line, at))
                return true;
        }
        return false;
    }

    // The first place at or after from where text holds the needle's bytes, whether or not a
    // character starts there. The needle's first and last bytes are compared at sixteen places
    // at once, and only where both match are the others: through a deck's 90 MB, with no match,
    // that is 7 ms against the 89 ms of a byte-by-byte look at each line.
    std::size_t find(std::string_view text, std::size_t from) const {
        const std::size_t length = bytes_.size();
        if (length == 0 || text.size() < length)
            return kNotFound;
        const std::size_t lastStart = text.size() - length;
        std::size_t at = from;
#if defined(__SSE2__)
        const __m128i first = _mm_set1_epi8(bytes_.front());
        const __m128i last = _mm_set1_epi8(bytes_.back());
        const __m128i foldFirst = _mm_set1_epi8(folds_.front());
        const __m128i foldLast = _mm_set1_epi8(folds_.back());
        for (; at + 16 <= lastStart + 1; at += 16) {
            const __m128i starts = _mm_or_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at)), foldFirst);
            const __m128i ends = _mm_or_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + length - 1)),
                foldLast);
            auto candidates = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
            for (; candidates != 0; candidates &= candidates - 1) {
                const std::size_t candidate =
                    at + static_cast<unsigned>(std::countr_zero(candidates));
                if (matchesAt(text.data() + candidate))
                    return candidate;
            }
        }
#endif
        for (; at <= lastStart; ++at) {
            if (matchesAt(text.data() + at))
                return at;
        }
        return kNotFound;
    }

    // Whether a character starts at the offset of the line, not the second byte of one.
    bool startsCharacter(std::string_view line, std::size_t offset) const {
        if (!shiftJis_)
            return true;
        std::size_t at = 0;
        while (at < offset)
            at += core::isShiftJisLeadByte(static_cast<unsigned char>(line[at])) ? 2 : 1;
        return at == offset;
    }

private:
    bool matchesAt(const char* place) const {
        for (std::size_t i = 0; i < bytes_.size(); ++i) {
            if (static_cast<char>(place[i] | folds_[i]) != bytes_[i])
                return false;
        }
        return true;
    }

    std::string bytes_;
    // 0x20 where the byte is a letter that matches either case, else 0.
    std::string folds_;
    bool shiftJis_;
};

// The cells of a deck searched in order. Lines still where the deck file put them, one right
// behind the other (a few terminator or separator bytes apart), form a run whose bytes are
// searched as one text; a hit is mapped back to its line by a binary search over the run's
// places. Lines typed or moved since stand on their own and are searched one by one. The lines
// are reached through the line list's peekInText(), which tells where a line lies in the text.
class CellSearch {
public:
    CellSearch(const Document& document, const Needle& held, const Needle& typed)
        : lines_(document.lines())
        , text_(lines_.readText())
        , held_(held)
        , typed_(typed) {}

    // The first of the cells [first, end) that holds the needle.
    std::optional<std::int64_t> firstIn(std::int64_t first, std::int64_t end) const {
        for (std::int64_t cell = first; cell < end;) {
            const std::int64_t runEnd = this->runEnd(cell, end);
            if (runEnd == cell) {
                if (foundOnItsOwn(cell))
                    return cell;
                ++cell;
                continue;
            }
            if (const auto found = firstInRun(cell, runEnd))
                return found;
            cell = runEnd;
        }
        return std::nullopt;
    }

    // The last of the cells [first, end) that holds the needle. Looked for a block of cells at a
    // time from the end, so a needle found on most lines costs one block, not the whole deck.
    std::optional<std::int64_t> lastIn(std::int64_t first, std::int64_t end) const {
        constexpr std::int64_t kBlock = 4096;
        for (std::int64_t blockEnd = end; blockEnd > first; blockEnd -= kBlock) {
            const std::int64_t blockFirst = std::max(first, blockEnd - kBlock);
            std::optional<std::int64_t> last;
            for (auto found = firstIn(blockFirst, blockEnd); found;
                 found = firstIn(*found + 1, blockEnd))
                last = found;
            if (last)
                return last;
        }
        return std::nullopt;
    }

private:
    // The cell's line where it lies in the text; without data where it stands on its own.
    std::string_view inText(std::int64_t cell) const {
        return lines_.peekInText(static_cast<std::int32_t>(kHeaderLines + cell));
    }

    std::size_t placeOf(std::string_view line) const {
        return static_cast<std::size_t>(line.data() - text_.data());
    }

    // The end of the run that starts at cell; cell itself when its line stands on its own. A run
    // is cut at some thousands of lines, so a match near the start is found without a walk over
    // the lines of the whole deck first.
    std::int64_t runEnd(std::int64_t cell, std::int64_t end) const {
        constexpr std::int64_t kLongestRun = 16384;
        // A line end of CR LF at most between two lines of a run.
        constexpr std::size_t kLargestGap = 2;
        end = std::min(end, cell + kLongestRun);
        return lines_.textRunEnd(static_cast<std::int32_t>(kHeaderLines + cell),
                                 static_cast<std::int32_t>(kHeaderLines + end), kLargestGap) -
               kHeaderLines;
    }

    // The last cell of the run [first, end) that starts at or before place in the text.
    std::int64_t cellAt(std::int64_t first, std::int64_t end, std::size_t place) const {
        while (end - first > 1) {
            const std::int64_t middle = first + (end - first) / 2;
            if (placeOf(inText(middle)) <= place)
                first = middle;
            else
                end = middle;
        }
        return first;
    }

    std::optional<std::int64_t> firstInRun(std::int64_t first, std::int64_t end) const {
        const std::size_t begin = placeOf(inText(first));
        const std::string_view last = inText(end - 1);
        const std::string_view run = text_.substr(begin, placeOf(last) + last.size() - begin);
        for (std::size_t at = held_.find(run, 0); at != kNotFound; at = held_.find(run, at + 1)) {
            const std::size_t place = begin + at;
            const std::int64_t cell = cellAt(first, end, place);
            const std::string_view line = inText(cell);
            const std::size_t lineStart = placeOf(line);
            if (place + held_.size() > lineStart + line.size())
                continue;
            if (held_.startsCharacter(line, place - lineStart))
                return cell;
        }
        return std::nullopt;
    }

    bool foundOnItsOwn(std::int64_t cell) const {
        const std::string_view line = lines_.peek(static_cast<std::int32_t>(kHeaderLines + cell));
        return isMarkedUtf8(line) ? typed_.foundIn(line.substr(1)) : held_.foundIn(line);
    }

    const core::LineList& lines_;
    std::string_view text_;
    const Needle& held_;
    const Needle& typed_;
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
    const CellSearch search(document, held, typed);
    // From the cell after from to the end of the deck, then from the top round to from itself;
    // backward the other way round.
    std::optional<std::int64_t> found;
    if (direction == FindDirection::Forward) {
        found = search.firstIn(start + 1, cells);
        if (!found)
            found = search.firstIn(0, start + 1);
    } else {
        found = search.lastIn(0, start);
        if (!found)
            found = search.lastIn(start, cells);
    }
    if (!found)
        return std::nullopt;
    return Cell{static_cast<std::int32_t>(*found / kColumnCount),
                static_cast<Column>(*found % kColumnCount)};
}

} // namespace deck
