#pragma once

#include "ScreenText.h"
#include "core/LineList.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace drill {

// Which deck is open, where the drill stands in it, how the boxes are revealed and how random
// order and the auto-advance are set. Numbers are signed 32-bit, as the deck format counts.
struct DrillState {
    // The deck's lines belong to the one deck every window shares; the drill changes them only
    // through the deck's edit().
    explicit DrillState(const core::LineList& deck)
        : Deck(deck) {}

    std::filesystem::path FileName;
    std::string CardNoText;
    std::int32_t Pos = 0;
    std::int32_t Remaining = 0;
    std::int32_t Ticks = 0;
    std::int32_t TimerSeconds = 0;
    std::int32_t ViewMode = 0;
    std::int32_t TimerOn = 0;
    std::int32_t RandomDraw = 0;
    std::int32_t RandomOn = 0;
    std::int32_t TripleCount = 0;
    // Title and prompt hold the user file's bytes with its encoding, or the program's own words
    // where the built-in texts stand in for them.
    ScreenText TitleText;
    ScreenText PromptText;
    // The deck's lines: empty until a load, for as long as the drill lives.
    const core::LineList& Deck;
    std::unique_ptr<core::LineList> UserLines;
    std::int32_t LastPos = 0;
    std::int32_t CardNo = 0;
    std::int32_t FontSize = 0;
};

} // namespace drill
