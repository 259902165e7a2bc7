#include "TemporaryFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <vector>

namespace core {
namespace {

constexpr std::size_t kSuffixDigits = 16;

// Short enough that the added dot and suffix never make a name longer than a folder allows.
std::string hiddenPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string().substr(0, 200) + ".";
}

std::string freshHiddenName(const std::filesystem::path& folder,
                            const std::filesystem::path& target) {
    static std::uint64_t counter = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::uint64_t mixed = static_cast<std::uint64_t>(now.tv_nsec) ^
                                (static_cast<std::uint64_t>(::getpid()) << 32) ^
                                (++counter * 0x9E3779B97F4A7C15ull);
    char suffix[kSuffixDigits + 1];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(mixed));
    return (folder / (hiddenPrefix(target) + suffix)).string();
}

bool isLeftoverName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + kSuffixDigits || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The lock tells a save that finds the file that its writer is still at work. Taken before the
// file has a name where that is possible, so no other save ever sees it unlocked.
FileDescriptor locked(int fd) {
    if (fd >= 0)
        ::flock(fd, LOCK_EX | LOCK_NB);
    return FileDescriptor(fd);
}

// Older kernels take O_TMPFILE for O_DIRECTORY (EISDIR); file systems without it refuse it.
bool unnamedFilesUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

bool linkUnnamed(int fd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    // Without /proc the descriptor itself can be linked, where the system allows that.
    return errno == ENOENT && ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

} // namespace

NewFile createNewFile(const std::filesystem::path& folder, const std::filesystem::path& target) {
    // Mode 0666 less the umask and the folder's default access list: what a new file of the
    // target's name would get (a fixed-mode mkstemp would lose that).
    const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (unnamed >= 0 || !unnamedFilesUnsupported(errno))
        return {locked(unnamed), {}};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = freshHiddenName(folder, target);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return {locked(fd), std::move(name)};
        if (errno != EEXIST)
            break;
    }
    return {};
}

bool linkNewFile(NewFile& file, const std::filesystem::path& folder,
                 const std::filesystem::path& target) {
    if (!file.name.empty())
        return true;
    std::string name = target.string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (linkUnnamed(file.fd.get(), name)) {
            file.name = std::move(name);
            return true;
        }
        if (errno != EEXIST)
            return false;
        name = freshHiddenName(folder, target);
    }
    return false;
}

void discardNewFile(NewFile& file) {
    if (!file.name.empty())
        ::unlink(file.name.c_str());
    file.name.clear();
}

void removeLeftoverTemporaries(const std::filesystem::path& folder,
                               const std::filesystem::path& target) {
    FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() < 0)
        return;
    const std::string prefix = hiddenPrefix(target);
    std::vector<std::string> leftovers;
    {
        FileDescriptor listingFd(::dup(folderFd.get()));
        DIR* listing = listingFd.get() < 0 ? nullptr : ::fdopendir(listingFd.get());
        if (listing == nullptr)
            return;
        listingFd.release();
        while (const dirent* entry = ::readdir(listing)) {
            if (isLeftoverName(entry->d_name, prefix))
                leftovers.emplace_back(entry->d_name);
        }
        ::closedir(listing);
    }
    for (const std::string& name : leftovers) {
        // Only a plain file no writer holds, and still the one under that name, is removed; the
        // look before the open keeps devices and pipes of such a name from being opened at all.
        struct stat named {};
        if (::fstatat(folderFd.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(named.st_mode))
            continue;
        // A file without read permission (a deck kept write-only) is opened for writing instead.
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::openat(folderFd.get(), name.c_str(), O_RDONLY | kFlags);
        if (fd < 0)
            fd = ::openat(folderFd.get(), name.c_str(), O_WRONLY | kFlags);
        const FileDescriptor leftover(fd);
        struct stat opened {};
        if (leftover.get() < 0 || ::fstat(leftover.get(), &opened) != 0 ||
            ::flock(leftover.get(), LOCK_EX | LOCK_NB) != 0 ||
            ::fstatat(folderFd.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
            continue;
        ::unlinkat(folderFd.get(), name.c_str(), 0);
    }
}

} // namespace core
