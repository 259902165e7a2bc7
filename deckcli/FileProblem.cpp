#include "FileProblem.h"

#include "core/Errors.h"
#include "core/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace deckcli {

namespace {

// Why a name given to read cannot be opened as a file; empty where nothing shows.
std::string whyUnreadable(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return ::lstat(path.c_str(), &status) == 0 ? "リンク先が見つかりません"
                                                       : "見つかりません";
        if (error == EACCES)
            return "途中のフォルダを開く許可がありません";
        if (error == ELOOP)
            return "リンクが輪になっています";
        return {};
    }
    if (S_ISDIR(status.st_mode))
        return "フォルダです";
    if (!S_ISREG(status.st_mode))
        return "ふつうのファイルではありません";
    // Non-blocking, as the read itself opens it, so a file swapped for a pipe meanwhile does not
    // hang the message.
    const core::FileDescriptor file(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0 && (errno == EACCES || errno == EPERM))
        return "読む許可がありません";
    return {};
}

// Why a name given to write cannot be created or replaced; empty where nothing shows.
std::string whyUnwritable(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return "フォルダです";
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (::stat(folder.c_str(), &status) != 0)
        return errno == EACCES ? "途中のフォルダを開く許可がありません"
                               : "入れるフォルダがありません";
    if (!S_ISDIR(status.st_mode))
        return "入れるフォルダがありません";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return errno == EROFS ? "読み出し専用の場所です" : "フォルダに書く許可がありません";
    return {};
}

} // namespace

std::string withFileCause(const std::string& message,
                          const std::vector<std::filesystem::path>& files) {
    for (const std::filesystem::path& file : files) {
        std::string cause;
        if (message == core::EFOpenError(file).what())
            cause = whyUnreadable(file);
        else if (message == core::EFCreateError(file).what())
            cause = whyUnwritable(file);
        else
            continue;
        return cause.empty() ? message : message + "（" + cause + "）";
    }
    return message;
}

} // namespace deckcli
