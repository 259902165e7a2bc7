#pragma once

#include "PackedEntry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace core {

// The entry table of a text that arrives in consecutive pieces, as a file is read. Each piece
// is scanned while it is still in the processor's cache and every line becomes its packed entry
// at once, so that nothing but the read itself goes through the whole text in memory. Only the
// bytes before the first NUL count. A line too long to be packed gets a separate entry whose
// slot numbers it in longLines(); keeping its bytes is left to the caller.
class LineIndex {
public:
    struct Span {
        std::size_t offset;
        std::size_t length;
    };

    // A text of more lines than maxLines is refused with ELineLimitError as soon as the table
    // passes the limit, long before a text of billions of lines could exhaust the memory.
    explicit LineIndex(std::size_t maxLines = SIZE_MAX)
        : maxLines_(maxLines) {}

    // expectedSize, the whole text's size if known, lets the first piece size the table.
    void feed(std::string_view piece, std::size_t expectedSize = 0);

    // The bytes before the first NUL, of what has been fed so far.
    std::size_t textLength() const noexcept { return textLength_; }
    std::size_t lineCount() const noexcept {
        return entryCount_ + (lineStart_ < textLength_ ? 1 : 0);
    }

    // Ends the text and hands over the table, one entry per line; the index is empty after.
    std::vector<packed::Entry> takeEntries();
    const std::vector<Span>& longLines() const noexcept { return longLines_; }

private:
    void makeRoom(std::size_t entries);
    packed::Entry entryFor(std::size_t offset, std::size_t length, bool crLfFollows);

    // Longer than the entries it holds, by room for at least a last line without terminator.
    std::vector<packed::Entry> entries_;
    std::size_t maxLines_;
    std::size_t entryCount_ = 0;
    std::size_t textLength_ = 0;
    std::size_t lineStart_ = 0;
    bool previousWasCr_ = false;
    bool nulFound_ = false;
    bool sized_ = false;
    std::vector<Span> longLines_;
};

} // namespace core
