#include "InPlaceWrite.h"

#include "Errors.h"
#include "FileDescriptor.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <sys/statvfs.h>

namespace core {
namespace {

// A file-size limit on the process cuts a write short at that size, as a full disk does, but
// a reservation that keeps the file's size never meets it: it is checked by hand.
bool withinFileSizeLimit(std::size_t size) {
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
           size <= limit.rlim_cur;
}

// Where the file system cannot reserve, the free space is the best guess there is.
bool freeSpaceSuffices(int fd, const struct stat& file, std::size_t size) {
    struct statvfs space {};
    const auto held = static_cast<std::uintmax_t>(file.st_blocks) * 512;
    return ::fstatvfs(fd, &space) == 0 &&
           (size <= held ||
            size - held <= static_cast<std::uintmax_t>(space.f_bavail) * space.f_frsize);
}

// Reserves the blocks for `size` bytes without changing the file's length, so the old contents
// stay exactly as they are if it fails.
bool reserve(int fd, const struct stat& file, std::size_t size) {
    if (size == 0)
        return true;
    if (!withinFileSizeLimit(size) ||
        size > static_cast<std::size_t>(std::numeric_limits<off_t>::max()))
        return false;
    int result;
    do
        result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return true;
    return errno == EOPNOTSUPP && freeSpaceSuffices(fd, file, size);
}

} // namespace

void writeInPlace(const std::filesystem::path& shownPath, const std::filesystem::path& target,
                  const struct stat& expected, const ContentsSize& contentsSize,
                  const ContentsWriter& writeContents, FlushToDisk flush) {
    // Non-blocking until it is known to be a plain file: a pipe put there meanwhile would
    // otherwise wait for a reader.
    FileDescriptor fd(
        ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_dev != expected.st_dev || opened.st_ino != expected.st_ino ||
        ::fcntl(fd.get(), F_SETFL, 0) != 0)
        throw EFCreateError(shownPath);

    if (!reserve(fd.get(), opened, contentsSize()) || !writeContents(fd.get()))
        throw EWriteError();
    const off_t written = ::lseek(fd.get(), 0, SEEK_CUR);
    if (written < 0 || ::ftruncate(fd.get(), written) != 0 ||
        (flush == FlushToDisk::Yes && ::fsync(fd.get()) != 0) || ::close(fd.release()) != 0)
        throw EWriteError();
}

} // namespace core
