#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace reliability {
namespace {

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += static_cast<std::size_t>(written);
    }
}

bool dropRoot() {
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
           ::setresuid(kNobody, kNobody, kNobody) == 0;
}

[[noreturn]] void runChild(int reportFd, const std::function<std::string()>& work,
                           Privileges privileges) {
    std::string report;
    if (privileges == Privileges::DropRootToNobody && !dropRoot()) {
        report = "could not drop root";
    } else {
        try {
            report = work();
        } catch (const std::exception& error) {
            report = std::string("escaped: ") + error.what();
        } catch (...) {
            report = "escaped: an unknown exception";
        }
    }
    writeAll(reportFd, report);
    ::close(reportFd);
    ::_exit(0);
}

} // namespace

bool runningAsRoot() {
    return ::geteuid() == 0;
}

ChildOutcome runInChild(const std::function<std::string()>& work, Privileges privileges,
                        std::chrono::seconds timeLimit) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {};
    }
    if (pid == 0) {
        ::close(fds[0]);
        runChild(fds[1], work, privileges);
    }
    ::close(fds[1]);

    ChildOutcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    bool open = true;
    while (open) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd poller{fds[0], POLLIN, 0};
        const int ready = ::poll(&poller, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char chunk[4096];
        const ssize_t got = ::read(fds[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            open = false;
        else
            outcome.report.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    if (open)
        ::kill(pid, SIGKILL);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.finished = !open;
    outcome.exitedNormally = WIFEXITED(status);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

} // namespace reliability
