#include "SafeFile.h"

#include "Errors.h"

#include <cerrno>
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

mode_t currentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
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
    // Non-blocking, so opening a pipe with no writer returns at once instead of waiting.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw EFOpenError(path);

    const auto size = static_cast<std::size_t>(st.st_size);
    std::shared_ptr<char[]> buffer(new char[size == 0 ? 1 : size]);
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd.get(), buffer.get() + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EReadError();
        if (got == 0)
            break; // the file shrank meanwhile: take what is there
        done += static_cast<std::size_t>(got);
    }
    return {std::move(buffer), done};
}

void replaceFileContents(const std::filesystem::path& path, const char* data, std::size_t size,
                         FlushToDisk flush) {
    const std::filesystem::path target = followLinks(path);

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    mode_t mode = 0666 & ~currentUmask();
    if (exists) {
        // A read-only file stays unwritten even for a user whom the system would let replace it.
        const bool readOnly = (existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0;
        if (!S_ISREG(existing.st_mode) || readOnly)
            throw EFCreateError(path);
        mode = existing.st_mode & 07777;
    }

    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        throw EFCreateError(path);

    const auto discard = [&] { ::unlink(temporary.c_str()); };
    if (exists && ::geteuid() == 0)
        (void)!::fchown(fd.get(), existing.st_uid, existing.st_gid);
    if (::fchmod(fd.get(), mode) != 0) {
        discard();
        throw EFCreateError(path);
    }
    if (!writeAll(fd.get(), data, size) || (flush == FlushToDisk::Yes && ::fsync(fd.get()) != 0) ||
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
