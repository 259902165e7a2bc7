#include "HistoryAppend.h"

#include "HistoryLine.h"
#include "core/Errors.h"
#include "core/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace review {

namespace {

void flushFolder(const std::filesystem::path& folder) {
    const core::FileDescriptor descriptor(
        ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.get() < 0 || ::fsync(descriptor.get()) != 0)
        throw core::EWriteError();
}

void makeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_symlink(folder, error))
        throw ERefusedHistoryFile(folder);
    if (std::filesystem::is_directory(folder, error))
        return;
    if (!std::filesystem::create_directories(folder, error) && error)
        throw core::EFCreateError(folder);
    flushFolder(folder.parent_path().empty() ? "." : folder.parent_path());
}

bool endsInLineEnd(int descriptor, off_t size) {
    char last = '\n';
    return size == 0 || (::pread(descriptor, &last, 1, size - 1) == 1 && last == '\n');
}

} // namespace

ERefusedHistoryFile::ERefusedHistoryFile(const std::filesystem::path& path)
    : core::Exception("復習の履歴 " + core::displayPath(path) +
                      " はリンクか、普通のファイルではありません。書かずにそのまま残します") {}

void appendHistoryLine(const std::filesystem::path& file, std::string_view line) {
    const std::filesystem::path folder = file.parent_path();
    makeFolder(folder);
    // Open for reading too: the last byte tells whether the file ends in a line end. Without
    // waiting, so a pipe with no reader cannot hold the program here.
    const core::FileDescriptor descriptor(
        ::open(file.c_str(),
               O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644));
    if (descriptor.get() < 0 && (errno == ELOOP || errno == ENXIO || errno == EISDIR))
        throw ERefusedHistoryFile(file);
    struct stat status {};
    if (descriptor.get() < 0 || ::fstat(descriptor.get(), &status) != 0)
        throw core::EFCreateError(file);
    if (!S_ISREG(status.st_mode))
        throw ERefusedHistoryFile(file);
    std::string record;
    record.reserve(line.size() + kHistoryHeader.size() + 2);
    if (status.st_size == 0) {
        record += kHistoryHeader;
        record += '\n';
    } else if (!endsInLineEnd(descriptor.get(), status.st_size)) {
        record += '\n';
    }
    record += line;
    record += '\n';
    // One write, so a kill cannot leave half of one line and half of the next.
    ssize_t written;
    do {
        written = ::write(descriptor.get(), record.data(), record.size());
    } while (written < 0 && errno == EINTR);
    if (written != static_cast<ssize_t>(record.size()) || ::fdatasync(descriptor.get()) != 0)
        throw core::EWriteError();
    if (status.st_size == 0)
        flushFolder(folder);
}

} // namespace review
