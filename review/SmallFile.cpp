#include "SmallFile.h"

#include "core/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace review {

namespace {

std::string tooBig(std::size_t most) {
    return "大きすぎる (" + std::to_string(most / 1024) + " KB を超える) ので読みません";
}

} // namespace

SmallFile readSmallFile(const std::filesystem::path& file, std::size_t most) {
    SmallFile read;
    const core::FileDescriptor descriptor(
        ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (descriptor.get() < 0) {
        read.exists = errno != ENOENT && errno != ENOTDIR;
        if (read.exists)
            read.problem = "読めません";
        return read;
    }
    read.exists = true;
    struct stat status {};
    if (::fstat(descriptor.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        read.problem = "普通のファイルではないので読みません";
        return read;
    }
    if (static_cast<std::uint64_t>(status.st_size) > most) {
        read.problem = tooBig(most);
        return read;
    }
    // One byte past the limit tells a file that grew since fstat from one that did not.
    read.text.resize(most + 1);
    std::size_t done = 0;
    while (done < read.text.size()) {
        const ssize_t got =
            ::read(descriptor.get(), read.text.data() + done, read.text.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            read.text.clear();
            read.problem = "読めません";
            return read;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    if (done > most) {
        read.text.clear();
        read.problem = tooBig(most);
        return read;
    }
    read.text.resize(done);
    return read;
}

} // namespace review
