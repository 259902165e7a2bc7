#include "SafeFile.h"

#include "Errors.h"
#include "ExtendedAttributes.h"
#include "FileDescriptor.h"
#include "HugePages.h"
#include "InPlaceWrite.h"
#include "TemporaryFiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace core {
namespace {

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

// Gives the new file what made the old one what it was to its users and to other programs: its
// owner, its extended attributes (access lists among them) and its permission bits, in that
// order, since a change of owner clears set-id bits and file capabilities. False when any of
// them cannot be carried over.
bool takeOverIdentity(int fd, const std::filesystem::path& old, const struct stat& existing) {
    struct stat created {};
    if (::fstat(fd, &created) != 0)
        return false;
    if ((created.st_uid != existing.st_uid || created.st_gid != existing.st_gid) &&
        ::fchown(fd, existing.st_uid, existing.st_gid) != 0)
        return false;
    return copyExtendedAttributes(old, fd) && ::fchmod(fd, existing.st_mode & 07777) == 0;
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
    return readWholeFile(
        path, [](std::shared_ptr<const char[]>, std::size_t) {}, onPiece);
}

FileBytes readWholeFile(const std::filesystem::path& path, const ReadStarter& onStart,
                        const PieceReader& onPiece) {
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
    onStart(buffer, size);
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
        path, [size] { return size; },
        [&](int fileDescriptor) { return writeAll(fileDescriptor, data, size); }, flush);
}

void replaceFileContents(const std::filesystem::path& path, const ContentsSize& contentsSize,
                         const ContentsWriter& writeContents, FlushToDisk flush) {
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
    removeLeftoverTemporaries(folder, target);

    const auto inPlace = [&] {
        writeInPlace(path, target, existing, contentsSize, writeContents, flush);
    };
    // A new file would leave the other names with the old deck.
    if (exists && existing.st_nlink > 1)
        return inPlace();

    NewFile file = createNewFile(folder, target);
    if (file.fd.get() < 0) {
        // A folder that takes no new file still lets a deck the user may write be saved.
        if (exists)
            return inPlace();
        throw EFCreateError(path);
    }
    if (exists && !takeOverIdentity(file.fd.get(), target, existing)) {
        discardNewFile(file);
        return inPlace();
    }

    bool written = false;
    try {
        written = writeContents(file.fd.get());
    } catch (...) {
        discardNewFile(file);
        throw;
    }
    if (!written || (flush == FlushToDisk::Yes && ::fsync(file.fd.get()) != 0)) {
        discardNewFile(file);
        throw EWriteError();
    }
    if (!linkNewFile(file, folder, target)) {
        discardNewFile(file);
        throw EFCreateError(path);
    }
    // Closed before it takes the old file's place, so that a write error reported only now
    // still leaves the old deck.
    if (::close(file.fd.release()) != 0) {
        discardNewFile(file);
        throw EWriteError();
    }
    if (file.name != target.string() && ::rename(file.name.c_str(), target.c_str()) != 0) {
        discardNewFile(file);
        throw EFCreateError(path);
    }
    if (flush == FlushToDisk::Yes) {
        FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.get() >= 0)
            ::fsync(dir.get());
    }
}

} // namespace core
