#include "ImportedLines.h"

#include "core/HugePages.h"

#include <algorithm>
#include <functional>

namespace imports {

ImportedLines::ImportedLines(std::shared_ptr<const char[]> source, std::size_t sourceSize,
                             std::size_t expectedLines)
    : source_(std::move(source))
    , sourceSize_(sourceSize) {
    entries_.reserve(std::max<std::size_t>(expectedLines, 64));
    core::adviseHugePages(entries_.data(), entries_.capacity() * sizeof(core::packed::Entry));
}

void ImportedLines::grow() {
    std::vector<core::packed::Entry> grown;
    grown.reserve(entries_.capacity() * 2);
    core::adviseHugePages(grown.data(), grown.capacity() * sizeof(core::packed::Entry));
    grown.assign(entries_.begin(), entries_.end());
    entries_ = std::move(grown);
}

void ImportedLines::addUnpackedSourceField(std::size_t offset, std::size_t length) {
    if (entries_.size() == entries_.capacity())
        grow();
    if (core::packed::packable(offset, length))
        entries_.push_back(core::packed::pack(offset, length, false));
    else
        addSeparate({Place::Source, offset, length});
}

void ImportedLines::addField(std::string_view field) {
    const char* begin = source_.get();
    // Compared as addresses of no particular array: std::less gives them a total order.
    const bool inSource = !field.empty() && !std::less<const char*>()(field.data(), begin) &&
                          std::less<const char*>()(field.data(), begin + sourceSize_);
    if (inSource) {
        addSourceField(static_cast<std::size_t>(field.data() - begin), field.size());
        return;
    }
    if (field.empty()) {
        addEmpty();
        return;
    }
    if (entries_.size() == entries_.capacity())
        grow();
    addSeparate({Place::Written, written_.size(), field.size()});
    written_ += field;
}

void ImportedLines::addSeparate(const Separate& line) {
    entries_.push_back(core::packed::separate(separate_.size()));
    separate_.push_back(line);
}

core::LineList ImportedLines::take() {
    std::vector<core::Text> separate;
    separate.reserve(separate_.size());
    const auto written = std::make_shared<const std::string>(std::move(written_));
    for (const Separate& line : separate_) {
        if (line.place == Place::Source)
            separate.emplace_back(source_,
                                  std::string_view(source_.get() + line.offset, line.length));
        else
            separate.emplace_back(written,
                                  std::string_view(written->data() + line.offset, line.length));
    }
    core::LineList lines;
    lines.assign(std::move(source_), sourceSize_, std::move(entries_), std::move(separate));
    return lines;
}

} // namespace imports
