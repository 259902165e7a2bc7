#pragma once

#include "drill/RandomSource.h"

#include <cstdint>

namespace reliability {

// The drill's own generator, remembering the last value it handed out so a test can tell which
// card a draw must lead to.
class RecordingRandom final : public drill::RandomSource {
public:
    void seed(std::uint32_t seed) override { generator_.seed(seed); }
    std::int32_t next() override { return last = generator_.next(); }

    std::int32_t last = 0;

private:
    drill::LinearRandom generator_;
};

} // namespace reliability
