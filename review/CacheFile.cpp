#include "CacheFile.h"

#include "core/Errors.h"
#include "core/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace review {

core::FileDescriptor openCacheFile(const std::filesystem::path& path, std::uint64_t& size) {
    core::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    size = static_cast<std::uint64_t>(status.st_size);
    return file;
}

void writeCacheFile(const std::filesystem::path& path, CacheWriter& writer) {
    writer.put(xxh64(writer.bytes()));
    const std::string& bytes = writer.bytes();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    try {
        core::replaceFileContents(path, bytes.data(), bytes.size(), core::FlushToDisk::No);
    } catch (const core::Exception&) {
        // Only derived: the next open does the work again.
    }
}

} // namespace review
