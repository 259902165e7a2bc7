#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace review {

inline constexpr unsigned kMostWorkParts = 4;

// Runs work(part, parts) once for each part, the parts beyond the first on threads of their own
// where there are items enough to pay for starting them. The work must not throw.
template <typename Work> void workInParts(std::size_t items, const Work& work) {
    // Starting a thread costs some tens of microseconds: a replay of fewer reviews is quicker
    // alone.
    constexpr std::size_t kItemsWorthAThread = 100'000;
    const unsigned parts =
        items < kItemsWorthAThread
            ? 1
            : std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkParts);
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
