#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

namespace review {

inline constexpr unsigned kMostWorkParts = 4;

// The part that takes the item of the number, of work on a table shared out between parts: whole
// blocks, so that no two threads write to one cache line.
inline unsigned partOf(std::int32_t number, unsigned parts) {
    constexpr int kBlock = 64;
    return static_cast<unsigned>(number / kBlock) % parts;
}

// The processors this work may count on: those the system's load average leaves idle, and the
// caller's own.
inline unsigned freeProcessors() {
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    double load = 0;
    if (::getloadavg(&load, 1) != 1)
        return processors;
    return processors - static_cast<unsigned>(std::clamp(load, 0.0, processors - 1.0));
}

// Runs work(part, parts) once for each part, the parts beyond the first on threads of their own
// where there are items enough to pay for starting them and processors free to run them. The
// work must not throw.
template <typename Work> void workInParts(std::size_t items, const Work& work) {
    // Starting a thread costs some tens of microseconds: a replay of fewer reviews is quicker
    // alone. On processors busy with other work a second thread only adds its own costs: at a
    // load average of 7 on 2 cores the schedule of a million cards took as long by the clock
    // with two threads as with one, and a fifth more processor time.
    constexpr std::size_t kItemsWorthAThread = 100'000;
    const unsigned parts =
        items < kItemsWorthAThread ? 1 : std::clamp(freeProcessors(), 1u, kMostWorkParts);
    std::vector<std::jthread> threads;
    unsigned started = 1;
    try {
        for (; started < parts; ++started)
            threads.emplace_back([&work, started, parts] { work(started, parts); });
    } catch (const std::system_error&) {
        // No thread to be had: the parts not started are done here.
    }
    work(0u, parts);
    for (unsigned part = started; part < parts; ++part)
        work(part, parts);
}

} // namespace review
