#include "MergedCopyAside.h"

#include "core/Errors.h"
#include "core/FileDescriptor.h"
#include "review/History.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace app {

namespace {

// The n-th name tried for the copy in the folder: its own, then "NAME (2).ext" and so on.
std::filesystem::path candidate(const std::filesystem::path& folder,
                                const std::filesystem::path& name, int attempt) {
    if (attempt == 1)
        return folder / name;
    return folder / (name.stem().string() + " (" + std::to_string(attempt) + ")" +
                     name.extension().string());
}

void flushFolder(const std::filesystem::path& folder) {
    const core::FileDescriptor descriptor(
        ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.get() >= 0)
        ::fsync(descriptor.get());
}

// A copy on another file system: copied without replacing anything, flushed, then removed.
bool copyAcross(const std::filesystem::path& copy, const std::filesystem::path& target) {
    std::error_code error;
    if (!std::filesystem::copy_file(copy, target, std::filesystem::copy_options::none, error))
        return false;
    const core::FileDescriptor descriptor(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
    if (descriptor.get() < 0 || ::fsync(descriptor.get()) != 0) {
        std::filesystem::remove(target, error);
        return false;
    }
    flushFolder(target.parent_path());
    std::filesystem::remove(copy, error);
    return true;
}

// A file system that cannot refuse to replace in the rename itself (EINVAL) is asked first.
bool renamedWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    std::error_code error;
    if (std::filesystem::exists(to, error) || error) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

std::filesystem::path mergedCopiesFolderOf(const std::filesystem::path& deck) {
    return review::historyFolderOf(deck) / "merged";
}

std::filesystem::path moveCopyAside(const std::filesystem::path& deck,
                                    const std::filesystem::path& copy) {
    const std::filesystem::path folder = mergedCopiesFolderOf(deck);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw core::EFCreateError(folder);
    // Enough names for every copy a folder could hold; past them something is wrong.
    constexpr int kMostAttempts = 10000;
    for (int attempt = 1; attempt <= kMostAttempts; ++attempt) {
        const std::filesystem::path target = candidate(folder, copy.filename(), attempt);
        if (renamedWithoutReplacing(copy, target)) {
            flushFolder(folder);
            flushFolder(copy.has_parent_path() ? copy.parent_path() : ".");
            return target;
        }
        if (errno == EEXIST)
            continue;
        if (errno == EXDEV) {
            if (std::filesystem::exists(target, error))
                continue;
            if (copyAcross(copy, target))
                return target;
        }
        break;
    }
    throw core::EFCreateError(candidate(folder, copy.filename(), 1));
}

} // namespace app
