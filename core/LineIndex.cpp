#include "LineIndex.h"

#include "Errors.h"
#include "HugePages.h"
#include "LineScan.h"

#include <algorithm>
#include <cstring>

namespace core {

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
        scan::findLineEnds(stretch, textLength_, previousWasCr_,
                           [&](std::size_t position, unsigned crLf) {
                               *out++ = entryFor(lineStart, position - lineStart, crLf != 0);
                               lineStart = position + 1 + crLf;
                           });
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
