#include "LineList.h"

#include "Errors.h"
#include "SafeFile.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace core {
namespace {

// An entry either points into the buffer (offset and length packed into 63 bits) or, with the
// top bit set, names a slot of the table of lines kept on their own.
constexpr std::uint64_t kSeparateBit = std::uint64_t{1} << 63;
constexpr unsigned kLengthBits = 24;
constexpr std::uint64_t kMaxPackedLength = (std::uint64_t{1} << kLengthBits) - 1;
constexpr std::uint64_t kMaxPackedOffset = (std::uint64_t{1} << (63 - kLengthBits)) - 1;

bool packable(std::size_t offset, std::size_t length) {
    return offset <= kMaxPackedOffset && length <= kMaxPackedLength;
}
std::uint64_t pack(std::size_t offset, std::size_t length) {
    return (static_cast<std::uint64_t>(offset) << kLengthBits) | length;
}
std::size_t packedOffset(std::uint64_t entry) {
    return static_cast<std::size_t>(entry >> kLengthBits);
}
std::size_t packedLength(std::uint64_t entry) {
    return static_cast<std::size_t>(entry & kMaxPackedLength);
}

std::size_t textLength(std::string_view bytes) {
    const void* nul = std::memchr(bytes.data(), 0, bytes.size());
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data())
               : bytes.size();
}

// How many lines the splitting rule makes of bytes (which hold no NUL). Every CR ends a line,
// and every LF that does not directly follow a CR; a last line without terminator counts too.
std::size_t countLines(std::string_view bytes) {
    const char* p = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t lines = 0;
    std::size_t i = 0;
    bool previousWasCr = false;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const auto crMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr)));
        const auto lfMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
        const unsigned afterCr = (crMask << 1) | (previousWasCr ? 1u : 0u);
        lines += static_cast<std::size_t>(__builtin_popcount(crMask) +
                                          __builtin_popcount(lfMask & ~afterCr & 0xFFFFu));
        previousWasCr = (crMask >> 15) & 1u;
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '\r' || (p[i] == '\n' && !previousWasCr))
            ++lines;
        previousWasCr = p[i] == '\r';
    }
    if (n > 0 && p[n - 1] != '\r' && p[n - 1] != '\n')
        ++lines;
    return lines;
}

// Calls emit(offset, length) for every line of bytes (which hold no NUL), in order.
template <typename Emit> void forEachLine(std::string_view bytes, Emit&& emit) {
    const char* p = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t lineStart = 0;
    const auto terminatorAt = [&](std::size_t pos) {
        if (pos < lineStart)
            return; // the LF of a CR LF, already stepped over
        emit(lineStart, pos - lineStart);
        lineStart = (p[pos] == '\r' && pos + 1 < n && p[pos + 1] == '\n') ? pos + 2 : pos + 1;
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
        while (mask != 0) {
            terminatorAt(i + static_cast<std::size_t>(__builtin_ctz(mask)));
            mask &= mask - 1;
        }
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '\r' || p[i] == '\n')
            terminatorAt(i);
    }
    if (lineStart < n)
        emit(lineStart, n - lineStart);
}

} // namespace

std::vector<LineSpan> splitLines(std::string_view bytes) {
    bytes = bytes.substr(0, textLength(bytes));
    std::vector<LineSpan> spans;
    spans.reserve(countLines(bytes));
    forEachLine(bytes, [&](std::size_t offset, std::size_t length) {
        spans.push_back({offset, length});
    });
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
    if (entry & kSeparateBit)
        return separate_[static_cast<std::uint32_t>(entry)];
    return Text(buffer_,
                std::string_view(buffer_.get() + packedOffset(entry), packedLength(entry)));
}

std::string_view LineList::peek(std::int32_t index) const {
    checkIndex(index);
    const Entry entry = entries_[static_cast<std::size_t>(index)];
    if (entry & kSeparateBit)
        return separate_[static_cast<std::uint32_t>(entry)].view();
    return {buffer_.get() + packedOffset(entry), packedLength(entry)};
}

LineList::Entry LineList::entryFor(const Text& line) {
    // Only a share of this list's own buffer is known never to change: such a line (moved within
    // the deck) is pointed at again. Any other text is copied, so nothing its owner does with it
    // later can reach the list.
    const char* base = buffer_.get();
    const bool ownBuffer = base != nullptr && line.keepAlive().get() == base;
    if (ownBuffer && line.view().data() >= base) {
        const auto offset = static_cast<std::size_t>(line.view().data() - base);
        if (packable(offset, line.size()))
            return pack(offset, line.size());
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
    return kSeparateBit | slot;
}

void LineList::releaseEntry(Entry entry) noexcept {
    if (!(entry & kSeparateBit))
        return;
    const auto slot = static_cast<std::uint32_t>(entry);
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

void LineList::clear() noexcept {
    entries_ = {};
    separate_ = {};
    freeSlots_ = {};
    buffer_.reset();
}

void LineList::adopt(std::shared_ptr<const char[]> buffer, std::size_t size) {
    const std::string_view bytes(buffer.get(), textLength({buffer.get(), size}));
    const std::size_t lines = countLines(bytes);
    if (lines > static_cast<std::size_t>(maxCount_))
        throw ELineLimitError(maxCount_);

    // Built aside and swapped in, so a failure (memory exhausted) leaves the list as it was.
    std::vector<Entry> entries;
    entries.reserve(lines);
    std::vector<Text> separate;
    forEachLine(bytes, [&](std::size_t offset, std::size_t length) {
        if (packable(offset, length)) {
            entries.push_back(pack(offset, length));
        } else {
            entries.push_back(kSeparateBit | separate.size());
            separate.emplace_back(buffer, std::string_view(buffer.get() + offset, length));
        }
    });
    buffer_ = std::move(buffer);
    entries_ = std::move(entries);
    separate_ = std::move(separate);
    freeSlots_ = {};
}

void LineList::load(const std::filesystem::path& path) {
    FileBytes file = readWholeFile(path);
    adopt(std::move(file.data), file.size);
}

void LineList::assign(std::string bytes) {
    std::shared_ptr<char[]> buffer(new char[bytes.size() == 0 ? 1 : bytes.size()]);
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    adopt(std::move(buffer), bytes.size());
}

namespace {

template <typename List> std::size_t textSize(const List& list) {
    std::size_t total = 0;
    for (std::int32_t i = 0; i < list.count(); ++i)
        total += list.peek(i).size() + 2;
    return total;
}

template <typename List> void fillText(const List& list, char* out) {
    for (std::int32_t i = 0; i < list.count(); ++i) {
        const std::string_view line = list.peek(i);
        std::memcpy(out, line.data(), line.size());
        out += line.size();
        *out++ = '\r';
        *out++ = '\n';
    }
}

} // namespace

std::string LineList::text() const {
    std::string out(textSize(*this), '\0');
    fillText(*this, out.data());
    return out;
}

void LineList::save(const std::filesystem::path& path, Flush flush) const {
    const std::size_t size = textSize(*this);
    std::unique_ptr<char[]> buffer(new char[size == 0 ? 1 : size]);
    fillText(*this, buffer.get());
    replaceFileContents(path, buffer.get(), size,
                        flush == Flush::ToDisk ? FlushToDisk::Yes : FlushToDisk::No);
}

} // namespace core
