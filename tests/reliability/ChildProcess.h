#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace reliability {

// How a child process ended and what it reported before it did.
struct ChildOutcome {
    // False when the child ran past its time and had to be killed: a hang.
    bool finished = false;
    bool exitedNormally = false;
    int exitCode = -1;
    int signal = 0;
    std::string report;
};

enum class Privileges { Keep, DropRootToNobody };

// Runs work in a forked child, so that resource limits, ignored signals and a changed user stay
// there, and a crash or a hang there cannot take the test program down. The child sends back
// the text that work returns; an exception that escapes work is reported as text too. The
// caller checks the report in the parent, where the test's assertions count. Leaves the child's
// own leaks and exit handlers alone: the child ends with _exit.
ChildOutcome runInChild(const std::function<std::string()>& work,
                        Privileges privileges = Privileges::Keep,
                        std::chrono::seconds timeLimit = std::chrono::seconds(30));

// Root ignores permission bits on folders and files; tests that need them respected run their
// work as the unprivileged user "nobody".
bool runningAsRoot();

inline constexpr unsigned kNobody = 65534;

} // namespace reliability
