#pragma once

#include <filesystem>
#include <string_view>

namespace fuzz {

// A path in a folder of this process's own, under TMPDIR or else in memory where the system
// offers it, so the fuzzer's many small files never reach a disk. The folder is removed when the
// process ends normally; a run that stops on a crash leaves it for its caller's TMPDIR to clear.
std::filesystem::path scratchFile(std::string_view name);

} // namespace fuzz
