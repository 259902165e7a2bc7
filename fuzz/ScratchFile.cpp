#include "ScratchFile.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz {
namespace {

class ScratchFolder {
public:
    ScratchFolder() {
        const char* chosen = std::getenv("TMPDIR");
        const std::filesystem::path base = chosen && *chosen                           ? chosen
                                           : std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                                       : "/tmp";
        std::string pattern = (base / "pelnaro-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

std::filesystem::path scratchFile(std::string_view name) {
    static const ScratchFolder folder;
    return folder.path() / name;
}

} // namespace fuzz
