#pragma once

#include "drill/RandomSource.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace drill::test {

// A generator that hands out the values a test lists, then 0; it remembers the last seed.
class ScriptedRandom final : public RandomSource {
public:
    std::deque<std::int32_t> values;
    std::optional<std::uint32_t> seeded;

    void seed(std::uint32_t seed) override { seeded = seed; }
    std::int32_t next() override {
        if (values.empty())
            return 0;
        const std::int32_t value = values.front();
        values.pop_front();
        return value;
    }
};

} // namespace drill::test
