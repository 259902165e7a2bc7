#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A broken promise ends the run like a crash, so libFuzzer keeps the input that broke it.
inline void require(bool condition, const char* promise) {
    if (condition)
        return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

} // namespace fuzz
