#include "LineIndex.h"

#include "Errors.h"
#include "HugePages.h"
#include "LineScan.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace core {

namespace {

// The entries of the lines that end in stretch, whose bytes start at offset in the text, written
// from out on; lineStart is where the line now open began, and moves on. Every line is known to
// fit an entry (checked once a stretch, so the scan needs nothing of the index and can be
// compiled for each processor form below). Returns the end of the entries written.
template <scan::BlockEnds (*lineEndsOf)(const char*, bool&, bool)>
[[gnu::always_inline]] inline packed::Entry*
packStretchWith(std::string_view stretch, std::size_t offset, bool previousWasCr,
                std::size_t& lineStart, packed::Entry* out) {
    const char* p = stretch.data();
    const std::size_t n = stretch.size();
    std::size_t i = 0;
    std::size_t start = lineStart;
    const auto entry = [&start](std::size_t position, unsigned crLf) {
        const packed::Entry packedLine = packed::pack(start, position - start, crLf != 0);
        start = position + 1 + crLf;
        return packedLine;
    };
    for (; i + 64 <= n; i += 64) {
        const auto [ends, crLf] = lineEndsOf(p + i, previousWasCr, i + 64 < n && p[i + 64] == '\n');
        const std::size_t base = offset + i;
        for (std::uint64_t rest = ends; rest != 0; rest &= rest - 1) {
            const auto bit = static_cast<unsigned>(std::countr_zero(rest));
            *out++ = entry(base + bit, static_cast<unsigned>((crLf >> bit) & 1u));
        }
    }
    scan::finishLineEnds(
        stretch, i, offset, previousWasCr,
        [&](std::size_t position, unsigned crLf) { *out++ = entry(position, crLf); });
    lineStart = start;
    return out;
}

#if defined(PELNARO_SCAN_AVX2)
__attribute__((target("avx2"))) packed::Entry*
packStretchAvx2(std::string_view stretch, std::size_t offset, bool previousWasCr,
                std::size_t& lineStart, packed::Entry* out) {
    return packStretchWith<scan::blockLineEndsAvx2>(stretch, offset, previousWasCr, lineStart, out);
}
#endif

// The processor is asked once which form it runs.
packed::Entry* packStretch(std::string_view stretch, std::size_t offset, bool previousWasCr,
                           std::size_t& lineStart, packed::Entry* out) {
#if defined(PELNARO_SCAN_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        return packStretchAvx2(stretch, offset, previousWasCr, lineStart, out);
#endif
    return packStretchWith<scan::blockLineEnds>(stretch, offset, previousWasCr, lineStart, out);
}

} // namespace

void LineIndex::feed(std::string_view piece, std::size_t expectedSize) {
    if (nulFound_)
        return;
    if (const void* nul = std::memchr(piece.data(), 0, piece.size())) {
        piece =
            piece.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - piece.data()));
        nulFound_ = true;
    }
    // Scanned a stretch at a time, so that the table needs room for no more lines than a
    // stretch can end, one per byte.
    constexpr std::size_t kStretch = 4096;
    for (std::size_t start = 0; start < piece.size(); start += kStretch) {
        const std::string_view stretch = piece.substr(start, kStretch);
        // A CR that ended the last stretch was the first half of a CR LF after all.
        if (previousWasCr_ && stretch.front() == '\n')
            ++lineStart_;
        makeRoom(entryCount_ + stretch.size());
        packed::Entry* out = entries_.data() + entryCount_;
        std::size_t lineStart = lineStart_;
        const std::size_t stretchEnd = textLength_ + stretch.size();
        if (stretchEnd <= packed::kMaxOffset && stretchEnd - lineStart <= packed::kMaxLength) {
            // Every line that ends in this stretch fits an entry, so none is checked on its own.
            out = packStretch(stretch, textLength_, previousWasCr_, lineStart, out);
        } else {
            scan::findLineEnds(stretch, textLength_, previousWasCr_,
                               [&](std::size_t position, unsigned crLf) {
                                   *out++ = entryFor(lineStart, position - lineStart, crLf != 0);
                                   lineStart = position + 1 + crLf;
                               });
        }
        entryCount_ = static_cast<std::size_t>(out - entries_.data());
        lineStart_ = lineStart;
        textLength_ += stretch.size();
        previousWasCr_ = stretch.back() == '\r';
        if (entryCount_ > maxLines_)
            throw ELineLimitError(static_cast<std::int32_t>(maxLines_));
    }
    // Lines seldom change their length much within a file, so the first piece tells how many
    // lines the whole text will have, near enough to size the table once. A first piece of
    // unusually short lines must not make the table larger than the text; the table then
    // grows as it fills.
    if (!sized_ && textLength_ > 0 && expectedSize > textLength_) {
        const double linesPerByte =
            static_cast<double>(entryCount_) / static_cast<double>(textLength_);
        const auto expectedLines =
            static_cast<std::size_t>(linesPerByte * static_cast<double>(expectedSize) * 1.0625);
        makeRoom(std::min(expectedLines, expectedSize / sizeof(packed::Entry)) + kStretch);
    }
    sized_ = true;
}

std::vector<packed::Entry> LineIndex::takeEntries() {
    if (lineStart_ < textLength_)
        entries_[entryCount_++] = entryFor(lineStart_, textLength_ - lineStart_, false);
    entries_.resize(entryCount_);
    if (entries_.capacity() - entryCount_ > entryCount_ / 4 + 64)
        entries_.shrink_to_fit();
    std::vector<packed::Entry> taken = std::move(entries_);
    entries_ = {};
    entryCount_ = 0;
    textLength_ = 0;
    lineStart_ = 0;
    return taken;
}

void LineIndex::makeRoom(std::size_t entries) {
    // One more for a last line without terminator.
    const std::size_t needed = entries + 1;
    if (needed <= entries_.size())
        return;
    const std::size_t size = std::max(needed, entries_.size() + entries_.size() / 2);
    if (size > entries_.capacity()) {
        std::vector<packed::Entry> grown;
        grown.reserve(size);
        adviseHugePages(grown.data(), size * sizeof(packed::Entry));
        grown.assign(entries_.begin(), entries_.end());
        entries_ = std::move(grown);
    }
    entries_.resize(size);
}

packed::Entry LineIndex::entryFor(std::size_t offset, std::size_t length, bool crLfFollows) {
    if (packed::packable(offset, length)) [[likely]]
        return packed::pack(offset, length, crLfFollows);
    longLines_.push_back({offset, length});
    return packed::separate(longLines_.size() - 1);
}

} // namespace core
