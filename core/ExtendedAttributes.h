#pragma once

#include <filesystem>

namespace core {

// Makes the extended attributes of the file open as `to` exactly those of the file at `from`
// (not followed if it is a link): each of the old file's is set on the new one, and any the new
// file got on its own (an access list inherited from its folder) is removed. Access control
// lists are extended attributes, so they come along. False when any attribute could not be read,
// set or removed; a file system without extended attributes has none to copy.
bool copyExtendedAttributes(const std::filesystem::path& from, int to);

} // namespace core
