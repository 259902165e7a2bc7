#pragma once

#include "PackedEntry.h"
#include "Text.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class LineIndex;

// An ordered list of byte lines, read whole from a file and written whole back.
//
// Lines read from a file stay in the one buffer the file was read into; the list keeps an
// eight-byte entry per line that points into it, so a deck costs little more than its file.
// A line stored later (put or append of a text from elsewhere) is kept on its own.
// Every access by index is checked and raises EStringListError outside the list.
class LineList {
public:
    static constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

    // The limit exists so tests can prove the guard without a file of two billion lines.
    explicit LineList(std::int32_t maxCount = kMaxCount);

    std::int32_t count() const noexcept { return static_cast<std::int32_t>(entries_.size()); }

    Text get(std::int32_t index) const;
    // The bytes of a line without taking a share of them; valid until the list next changes.
    std::string_view peek(std::int32_t index) const;
    void put(std::int32_t index, const Text& line);
    std::int32_t append(const Text& line);
    void remove(std::int32_t index);
    // Puts the lines before index (count() appends them), in their order.
    void insert(std::int32_t index, std::span<const Text> lines);
    // Removes count lines from index on.
    void remove(std::int32_t index, std::int32_t count);
    // Moves the count lines from index on so that the first of them stands at destination
    // afterwards; the lines between shift to make room. No line is copied.
    void move(std::int32_t index, std::int32_t count, std::int32_t destination);
    // Rearranges the order.size() blocks of blockLength lines from index on, so that block i
    // afterwards is block order[i] before; order must name each block once. No line is copied.
    void reorder(std::int32_t index, std::int32_t blockLength, std::span<const std::int32_t> order);
    void clear() noexcept;

    // Replaces every line with the file's lines. The file must be a regular file (or a link to
    // one); anything else raises EFOpenError. On any error the list keeps its lines.
    void load(const std::filesystem::path& path);
    // Replaces every line with the lines of the size bytes of buffer, by the same splitting rule,
    // keeping buffer as the list's own without a copy; nothing may change it afterwards.
    void assign(std::shared_ptr<const char[]> buffer, std::size_t size);
    // The same buffer kept without a copy, with its lines already found: each entry packed as
    // PackedEntry.h says, pointing into the size bytes of buffer or naming a line of separate.
    // For lines that are not simply the buffer split at its line ends, such as the fields of a
    // table read whole.
    void assign(std::shared_ptr<const char[]> buffer, std::size_t size,
                std::vector<std::uint64_t> entries, std::vector<Text> separate);
    // The bytes the lines were last read from, up to the first NUL, as the file held them; lines
    // put or appended since are not in it. One look at the whole text, without a walk over lines.
    std::string_view readText() const noexcept { return {buffer_.get(), textLength_}; }
    // The bytes of a line where they lie in readText(), or a view without data (nullptr) for a
    // line kept on its own (put or appended since, or past the text's first NUL). Lines that lie
    // one behind the other there can be looked through as one text, as the deck's find does;
    // the line's place in readText() is the view's start less readText()'s. Inline, and without
    // an optional around it, for walks over a million lines.
    std::string_view peekInText(std::int32_t index) const {
        if (index < 0 || index >= count()) [[unlikely]]
            checkIndex(index);
        const Entry entry = entries_[static_cast<std::size_t>(index)];
        const std::size_t offset = packed::offsetOf(entry);
        const std::size_t length = packed::lengthOf(entry);
        if (packed::isSeparate(entry) || offset + length > textLength_)
            return {};
        return {buffer_.get() + offset, length};
    }
    // The end of the run of lines from first on (before end) that lie one behind the other in
    // readText(), each at most maxGap bytes (a line end) after the one before; first itself when
    // its line is kept on its own. A look through such a run is a look through one text.
    std::int32_t textRunEnd(std::int32_t first, std::int32_t end, std::size_t maxGap) const;
    // The table behind the list, for a walk over many lines without a call for each: one entry
    // a line, packed as PackedEntry.h says, pointing into readText() or naming a line kept on
    // its own, which only peek() reads.
    std::span<const std::uint64_t> packedEntries() const noexcept { return entries_; }

    enum class Flush { ToDisk, No };
    // Writes every line followed by CR LF. The file is replaced only when the whole text is
    // safely written: a failure leaves the old file as it was and no temporary file behind.
    void save(const std::filesystem::path& path, Flush flush = Flush::ToDisk) const;

private:
    using Entry = std::uint64_t; // see PackedEntry.h

    void adopt(std::shared_ptr<const char[]> buffer, LineIndex& index);
    Entry entryFor(const Text& line);
    void releaseEntry(Entry entry) noexcept;
    void checkIndex(std::int32_t index) const;
    void checkRange(std::int32_t index, std::int32_t count) const;

    std::int32_t maxCount_;
    std::shared_ptr<const char[]> buffer_;
    // The bytes of the buffer that hold lines: those before the first NUL.
    std::size_t textLength_ = 0;
    std::vector<Entry> entries_;
    // Lines that do not live in the buffer, and the slots of that table free for reuse.
    std::vector<Text> separate_;
    std::vector<std::uint32_t> freeSlots_;
};

// Where a line starts and how long it is, as the splitting rule finds it.
struct LineSpan {
    std::size_t offset;
    std::size_t length;
};

// Splits bytes into lines: CR LF, a lone CR or a lone LF end a line, a last line needs no
// terminator, and everything from the first NUL on is ignored.
std::vector<LineSpan> splitLines(std::string_view bytes);

} // namespace core
