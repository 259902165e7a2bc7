#pragma once

#include "core/LineList.h"
#include "core/PackedEntry.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace imports {

// The lines of imported cards, gathered into a line list over the source's own bytes. A field
// taken as it stands in the source becomes a line that points into them, without a copy; only
// a field the import changed (unquoted, markup turned into text, a line break made a space) is
// written out, into one text of its own. On a million rows that keeps the import from copying
// 90 MB and faulting in as much fresh memory, which cost more than the read of the file itself
// (together with TableScanner, the import of a million rows went from 316 ms to 35 ms).
class ImportedLines {
public:
    // expectedLines sizes the table once for a source of ordinary rows.
    ImportedLines(std::shared_ptr<const char[]> source, std::size_t sourceSize,
                  std::size_t expectedLines);

    // A field that is a view of the source's bytes.
    void addSourceField(std::size_t offset, std::size_t length) {
        if (entries_.size() == entries_.capacity() || !core::packed::packable(offset, length))
            [[unlikely]] {
            addUnpackedSourceField(offset, length);
            return;
        }
        entries_.push_back(core::packed::pack(offset, length, false));
    }
    void addEmpty() { addSourceField(0, 0); }
    // A field as text of its own, or one that may be a view of the source.
    void addField(std::string_view field);

    std::size_t lineCount() const noexcept { return entries_.size(); }
    // The lines as a list that keeps the source; the builder is spent after.
    core::LineList take();

private:
    enum class Place { Source, Written };
    struct Separate {
        Place place;
        std::size_t offset;
        std::size_t length;
    };

    // The rare cases, out of the loop: the table is full, or the field too long to pack.
    void addUnpackedSourceField(std::size_t offset, std::size_t length);
    void addSeparate(const Separate& line);
    void grow();

    std::shared_ptr<const char[]> source_;
    std::size_t sourceSize_;
    std::vector<core::packed::Entry> entries_;
    std::vector<Separate> separate_;
    std::string written_;
};

} // namespace imports
