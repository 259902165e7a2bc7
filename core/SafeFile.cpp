#include "SafeFile.h"

#include "Errors.h"
#include "HugePages.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace core {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// The file a path finally names, following links (also dangling ones, so a save through a
// link to a file not yet written creates that file).
std::filesystem::path followLinks(std::filesystem::path path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::error_code error;
        std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Creates a file of a fresh name beside the target. It is opened with the mode a new file of
// the target's name would get (0666 less the umask and the folder's default access list), which
// a fixed-mode mkstemp and a umask read by setting it (a race with other threads) would both lose.
FileDescriptor createTemporary(const std::filesystem::path& folder,
                               const std::filesystem::path& target, std::string& name) {
    // Short enough that the added dot and suffix never make a name longer than a folder allows.
    const std::string base = target.filename().string().substr(0, 200);
    static std::uint64_t counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const std::uint64_t mixed = static_cast<std::uint64_t>(now.tv_nsec) ^
                                    (static_cast<std::uint64_t>(::getpid()) << 32) ^
                                    (++counter * 0x9E3779B97F4A7C15ull);
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(mixed));
        name = (folder / ("." + base + "." + suffix)).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return FileDescriptor(fd);
    }
    return FileDescriptor(-1);
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

FileBytes readWholeFile(const std::filesystem::path& path) {
    return readWholeFile(path, [](std::string_view, std::size_t) {});
}

FileBytes readWholeFile(const std::filesystem::path& path, const PieceReader& onPiece) {
    // Non-blocking, so opening a pipe with no writer returns at once instead of waiting.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw EFOpenError(path);

    // Small enough to stay in the processor's cache until onPiece has looked at it.
    constexpr std::size_t kPieceSize = 256 * 1024;
    const auto size = static_cast<std::size_t>(st.st_size);
    std::shared_ptr<char[]> buffer(new char[size == 0 ? 1 : size]);
    adviseHugePages(buffer.get(), size);
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd.get(), buffer.get() + done, std::min(kPieceSize, size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EReadError();
        if (got == 0)
            break; // the file shrank meanwhile: take what is there
        onPiece({buffer.get() + done, static_cast<std::size_t>(got)}, size);
        done += static_cast<std::size_t>(got);
    }
    return {std::move(buffer), done};
}

void replaceFileContents(const std::filesystem::path& path, const char* data, std::size_t size,
                         FlushToDisk flush) {
    replaceFileContents(
        path, [&](int fileDescriptor) { return writeAll(fileDescriptor, data, size); }, flush);
}

void replaceFileContents(const std::filesystem::path& path, const ContentsWriter& writeContents,
                         FlushToDisk flush) {
    const std::filesystem::path target = followLinks(path);

    struct stat existing {};
    const bool exists = ::lstat(target.c_str(), &existing) == 0;
    // Anything in the way but a missing file (a link loop, a folder we may not search) stops
    // the save before a byte is written.
    if (!exists && errno != ENOENT)
        throw EFCreateError(path);
    if (exists) {
        // A read-only file stays unwritten even for a user whom the system would let replace it.
        const bool readOnly = (existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0;
        if (!S_ISREG(existing.st_mode) || readOnly)
            throw EFCreateError(path);
    }

    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string temporary;
    FileDescriptor fd = createTemporary(folder, target, temporary);
    if (fd.get() < 0)
        throw EFCreateError(path);

    const auto discard = [&] { ::unlink(temporary.c_str()); };
    if (exists) {
        if (::geteuid() == 0)
            (void)!::fchown(fd.get(), existing.st_uid, existing.st_gid);
        if (::fchmod(fd.get(), existing.st_mode & 07777) != 0) {
            discard();
            throw EFCreateError(path);
        }
    }
    bool written = false;
    try {
        written = writeContents(fd.get());
    } catch (...) {
        discard();
        throw;
    }
    if (!written || (flush == FlushToDisk::Yes && ::fsync(fd.get()) != 0) ||
        ::close(fd.release()) != 0) {
        discard();
        throw EWriteError();
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        discard();
        throw EFCreateError(path);
    }
    if (flush == FlushToDisk::Yes) {
        FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.get() >= 0)
            ::fsync(dir.get());
    }
}

} // namespace core
