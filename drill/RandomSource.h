#pragma once

#include <cstdint>

namespace drill {

// The one pseudo-random generator of the program. Values lie from 0 to 2^31 - 1.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed(std::uint32_t seed) = 0;
    virtual std::int32_t next() = 0;
};

// A linear congruential generator. Unseeded it starts from a fixed state, so a start-up that
// never seeds it draws the same sequence every time.
class LinearRandom final : public RandomSource {
public:
    void seed(std::uint32_t seed) override { state_ = seed; }
    std::int32_t next() override {
        state_ = state_ * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::int32_t>(state_ >> 33);
    }

private:
    std::uint64_t state_ = 0;
};

} // namespace drill
