#pragma once

#include "core/LineList.h"
#include "core/TextCodec.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace bench {

// What the drill does to open a deck, the baseline for opening it anywhere else: the line list
// read and its encoding told.
inline void loadAsTheDrillDoes(const std::filesystem::path& deck) {
    core::LineList lines;
    lines.load(deck);
    benchmark::DoNotOptimize(core::detectEncoding(lines.readText()));
}

} // namespace bench
