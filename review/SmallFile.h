#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace review {

// A small file of the learner's own (the settings, the kept computer name), read so that what a
// sync tool or a mistake put in its place can neither hang nor flood the program: a link is
// followed (the configuration folder is the user's own), but what it leads to must be a regular
// file of at most `most` bytes. A pipe is opened without waiting for a writer, a device is never
// read. exists is false for a missing file (no problem); otherwise problem says, in Japanese,
// what is wrong with a file that was not read (empty when the text is read).
struct SmallFile {
    bool exists = false;
    std::string text;
    std::string problem;
};

SmallFile readSmallFile(const std::filesystem::path& file, std::size_t most);

} // namespace review
