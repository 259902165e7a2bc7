#include "LineList.h"

#include "Errors.h"
#include "GatherWriter.h"
#include "LineIndex.h"
#include "SafeFile.h"

#include <algorithm>
#include <stdexcept>

namespace core {

using packed::Entry;

std::vector<LineSpan> splitLines(std::string_view bytes) {
    LineIndex index;
    index.feed(bytes);
    const std::vector<Entry> entries = index.takeEntries();
    std::vector<LineSpan> spans;
    spans.reserve(entries.size());
    for (const Entry line : entries) {
        if (packed::isSeparate(line)) {
            const LineIndex::Span& span = index.longLines()[packed::slotOf(line)];
            spans.push_back({span.offset, span.length});
        } else {
            spans.push_back({packed::offsetOf(line), packed::lengthOf(line)});
        }
    }
    return spans;
}

LineList::LineList(std::int32_t maxCount)
    : maxCount_(maxCount < 0 ? 0 : maxCount) {}

void LineList::checkIndex(std::int32_t index) const {
    if (index < 0 || index >= count())
        throw EStringListError(index);
}

Text LineList::get(std::int32_t index) const {
    checkIndex(index);
    const Entry entry = entries_[static_cast<std::size_t>(index)];
    if (packed::isSeparate(entry))
        return separate_[packed::slotOf(entry)];
    return Text(buffer_,
                std::string_view(buffer_.get() + packed::offsetOf(entry), packed::lengthOf(entry)));
}

std::int32_t LineList::textRunEnd(std::int32_t first, std::int32_t end, std::size_t maxGap) const {
    checkRange(first, end - first);
    const auto inText = [&](Entry entry) {
        return !packed::isSeparate(entry) &&
               packed::offsetOf(entry) + packed::lengthOf(entry) <= textLength_;
    };
    if (first == end)
        return first;
    Entry entry = entries_[static_cast<std::size_t>(first)];
    if (!inText(entry))
        return first;
    std::size_t lineEnd = packed::offsetOf(entry) + packed::lengthOf(entry);
    std::int32_t next = first + 1;
    for (; next < end; ++next) {
        entry = entries_[static_cast<std::size_t>(next)];
        const std::size_t offset = packed::offsetOf(entry);
        if (!inText(entry) || offset < lineEnd || offset - lineEnd > maxGap)
            break;
        lineEnd = offset + packed::lengthOf(entry);
    }
    return next;
}

std::string_view LineList::peek(std::int32_t index) const {
    checkIndex(index);
    const Entry entry = entries_[static_cast<std::size_t>(index)];
    if (packed::isSeparate(entry))
        return separate_[packed::slotOf(entry)].view();
    return {buffer_.get() + packed::offsetOf(entry), packed::lengthOf(entry)};
}

LineList::Entry LineList::entryFor(const Text& line) {
    // Only a share of this list's own buffer is known never to change: such a line (moved within
    // the deck) is pointed at again. Any other text is copied, so nothing its owner does with it
    // later can reach the list.
    const char* base = buffer_.get();
    const bool ownBuffer = base != nullptr && line.keepAlive().get() == base;
    if (ownBuffer && line.view().data() >= base) {
        const auto offset = static_cast<std::size_t>(line.view().data() - base);
        const std::size_t end = offset + line.size();
        const bool crLfFollows =
            end + 2 <= textLength_ && base[end] == '\r' && base[end + 1] == '\n';
        if (packed::packable(offset, line.size()))
            return packed::pack(offset, line.size(), crLfFollows);
    }
    Text stored = ownBuffer ? line : Text(line.str());
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        separate_[slot] = std::move(stored);
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(separate_.size());
        separate_.push_back(std::move(stored));
    }
    return packed::separate(slot);
}

void LineList::releaseEntry(Entry entry) noexcept {
    if (!packed::isSeparate(entry))
        return;
    const std::uint32_t slot = packed::slotOf(entry);
    separate_[slot] = Text();
    try {
        freeSlots_.push_back(slot);
    } catch (...) {
        // Without room to remember the slot it simply stays unused.
    }
}

void LineList::put(std::int32_t index, const Text& line) {
    checkIndex(index);
    const Entry replacement = entryFor(line);
    Entry& entry = entries_[static_cast<std::size_t>(index)];
    releaseEntry(entry);
    entry = replacement;
}

std::int32_t LineList::append(const Text& line) {
    if (count() >= maxCount_)
        throw ELineLimitError(maxCount_);
    const Entry entry = entryFor(line);
    try {
        entries_.push_back(entry);
    } catch (...) {
        releaseEntry(entry);
        throw;
    }
    return count() - 1;
}

void LineList::remove(std::int32_t index) {
    checkIndex(index);
    const auto at = entries_.begin() + index;
    releaseEntry(*at);
    entries_.erase(at);
}

void LineList::checkRange(std::int32_t index, std::int32_t count) const {
    if (index < 0 || index > this->count())
        throw EStringListError(index);
    if (count < 0 || count > this->count() - index)
        throw EStringListError(count < 0 ? index : this->count());
}

void LineList::insert(std::int32_t index, std::span<const Text> lines) {
    checkRange(index, 0);
    if (lines.size() > static_cast<std::size_t>(maxCount_ - count()))
        throw ELineLimitError(maxCount_);
    std::vector<Entry> inserted;
    inserted.reserve(lines.size());
    try {
        for (const Text& line : lines)
            inserted.push_back(entryFor(line));
        entries_.insert(entries_.begin() + index, inserted.begin(), inserted.end());
    } catch (...) {
        for (const Entry entry : inserted)
            releaseEntry(entry);
        throw;
    }
}

void LineList::remove(std::int32_t index, std::int32_t count) {
    checkRange(index, count);
    const auto first = entries_.begin() + index;
    const auto last = first + count;
    for (auto at = first; at != last; ++at)
        releaseEntry(*at);
    entries_.erase(first, last);
}

void LineList::move(std::int32_t index, std::int32_t count, std::int32_t destination) {
    checkRange(index, count);
    checkRange(destination, count);
    const auto block = entries_.begin() + index;
    const auto target = entries_.begin() + destination;
    // A few lines moved far, as a card to the end of the deck, are put aside while the lines
    // between shift in one memmove: std::rotate's cycles through a million cards' entries took
    // 4.8 ms for such a move and its undo, the two shifts take 1.5 ms.
    constexpr std::int32_t kSetAside = 1024;
    if (count <= kSetAside) {
        Entry aside[kSetAside];
        std::copy(block, block + count, aside);
        if (destination < index)
            std::move_backward(target, block, block + count);
        else
            std::move(block + count, target + count, block);
        std::copy(aside, aside + count, target);
        return;
    }
    if (destination < index)
        std::rotate(target, block, block + count);
    else
        std::rotate(block, block + count, target + count);
}

void LineList::reorder(std::int32_t index, std::int32_t blockLength,
                       std::span<const std::int32_t> order) {
    checkRange(index, 0);
    const auto blocks = static_cast<std::int64_t>(order.size());
    if (blockLength <= 0 || blocks > (count() - index) / blockLength)
        throw EStringListError(count());
    std::vector<bool> named(order.size());
    for (const std::int32_t block : order) {
        if (block < 0 || block >= blocks || named[static_cast<std::size_t>(block)])
            throw std::invalid_argument("reorder: not a permutation of the blocks");
        named[static_cast<std::size_t>(block)] = true;
    }
    const auto first = entries_.begin() + index;
    const std::vector<Entry> before(first, first + blocks * blockLength);
    auto to = first;
    for (const std::int32_t block : order) {
        const auto from = before.begin() + static_cast<std::int64_t>(block) * blockLength;
        to = std::copy(from, from + blockLength, to);
    }
}

void LineList::clear() noexcept {
    entries_ = {};
    separate_ = {};
    freeSlots_ = {};
    buffer_.reset();
    textLength_ = 0;
}

void LineList::adopt(std::shared_ptr<const char[]> buffer, LineIndex& index) {
    if (index.lineCount() > static_cast<std::size_t>(maxCount_))
        throw ELineLimitError(maxCount_);

    // Built aside and swapped in, so a failure (memory exhausted) leaves the list as it was.
    const std::size_t textLength = index.textLength();
    std::vector<Entry> entries = index.takeEntries();
    std::vector<Text> separate;
    separate.reserve(index.longLines().size());
    for (const LineIndex::Span& span : index.longLines())
        separate.emplace_back(buffer, std::string_view(buffer.get() + span.offset, span.length));
    buffer_ = std::move(buffer);
    textLength_ = textLength;
    entries_ = std::move(entries);
    separate_ = std::move(separate);
    freeSlots_ = {};
}

void LineList::load(const std::filesystem::path& path) {
    LineIndex index(static_cast<std::size_t>(maxCount_));
    FileBytes file = readWholeFile(
        path, [&](std::string_view piece, std::size_t fileSize) { index.feed(piece, fileSize); });
    adopt(std::move(file.data), index);
}

void LineList::assign(std::shared_ptr<const char[]> buffer, std::size_t size) {
    LineIndex index(static_cast<std::size_t>(maxCount_));
    index.feed({buffer.get(), size});
    adopt(std::move(buffer), index);
}

void LineList::assign(std::shared_ptr<const char[]> buffer, std::size_t size,
                      std::vector<Entry> entries, std::vector<Text> separate) {
    if (entries.size() > static_cast<std::size_t>(maxCount_))
        throw ELineLimitError(maxCount_);
    buffer_ = std::move(buffer);
    textLength_ = size;
    entries_ = std::move(entries);
    separate_ = std::move(separate);
    freeSlots_ = {};
}

namespace {

template <typename List> std::size_t textSize(const List& list) {
    std::size_t total = 0;
    for (std::int32_t i = 0; i < list.count(); ++i)
        total += list.peek(i).size() + 2;
    return total;
}

} // namespace

void LineList::save(const std::filesystem::path& path, Flush flush) const {
    // Only lines kept on their own can hold a NUL: a read ends the buffer's text at the first.
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        const Entry entry = entries_[k];
        if (packed::isSeparate(entry) &&
            separate_[packed::slotOf(entry)].view().find('\0') != std::string_view::npos)
            throw EUnwritableLineError(static_cast<std::int32_t>(k));
    }
    // Lines still in their place in the buffer, each followed there by CR LF, go to the file
    // straight from the buffer; for a deck saved as it was loaded that is the whole text. Only
    // the other lines and their terminators are copied.
    const auto writeText = [this](int fileDescriptor) {
        GatherWriter writer(fileDescriptor);
        const char* base = buffer_.get();
        const Entry* entries = entries_.data();
        const std::size_t count = entries_.size();
        // A line in the buffer with CR LF behind it there; the same for the next line starts
        // where such a line's CR LF ends.
        const auto inRunAt = [](Entry entry, std::size_t at) {
            return (entry & (packed::kSeparateBit | packed::kCrLfFollowsBit)) ==
                       packed::kCrLfFollowsBit &&
                   packed::offsetOf(entry) == at;
        };
        for (std::size_t k = 0; k < count;) {
            const Entry entry = entries[k++];
            if (packed::isSeparate(entry)) {
                const std::string_view line = separate_[packed::slotOf(entry)].view();
                writer.appendLine(line.data(), line.size());
                continue;
            }
            const std::size_t start = packed::offsetOf(entry);
            std::size_t end = start + packed::lengthOf(entry);
            if (!packed::crLfFollows(entry)) {
                writer.appendLine(base + start, end - start);
                continue;
            }
            end += 2;
            for (; k < count && inRunAt(entries[k], end); ++k)
                end += packed::lengthOf(entries[k]) + 2;
            writer.append(base + start, end - start);
        }
        return writer.finish();
    };
    replaceFileContents(
        path, [this] { return textSize(*this); }, writeText,
        flush == Flush::ToDisk ? FlushToDisk::Yes : FlushToDisk::No);
}

} // namespace core
