#pragma once

#include <cstddef>
#include <cstdint>

namespace core::packed {

// A line list keeps eight bytes per line. An entry either points into the buffer the file was
// read into (offset and length, and a mark where CR LF is known to follow the line there), or,
// with the top bit set, names a slot of the table of lines kept on their own. Eight bytes a
// line hold the loaded million-card deck in 1.28 times the file's size; an offset and a length
// of eight bytes each would take 1.54, past the limit of 1.5.
using Entry = std::uint64_t;

inline constexpr Entry kSeparateBit = Entry{1} << 63;
// A save writes such a line and its terminator straight from the buffer.
inline constexpr Entry kCrLfFollowsBit = Entry{1} << 62;
inline constexpr unsigned kLengthBits = 24;
inline constexpr std::size_t kMaxLength = (std::size_t{1} << kLengthBits) - 1;
inline constexpr std::size_t kMaxOffset = (std::size_t{1} << (62 - kLengthBits)) - 1;

constexpr bool packable(std::size_t offset, std::size_t length) {
    return offset <= kMaxOffset && length <= kMaxLength;
}
constexpr Entry pack(std::size_t offset, std::size_t length, bool crLfFollows) {
    return (static_cast<Entry>(offset) << kLengthBits) | length |
           (crLfFollows ? kCrLfFollowsBit : 0);
}
constexpr std::size_t offsetOf(Entry entry) {
    return static_cast<std::size_t>((entry & ~kCrLfFollowsBit) >> kLengthBits);
}
constexpr std::size_t lengthOf(Entry entry) {
    return static_cast<std::size_t>(entry & kMaxLength);
}
constexpr bool crLfFollows(Entry entry) {
    return (entry & kCrLfFollowsBit) != 0;
}
constexpr bool isSeparate(Entry entry) {
    return (entry & kSeparateBit) != 0;
}
constexpr Entry separate(std::size_t slot) {
    return kSeparateBit | slot;
}
constexpr std::uint32_t slotOf(Entry entry) {
    return static_cast<std::uint32_t>(entry);
}

} // namespace core::packed
