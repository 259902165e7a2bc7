#pragma once

#include "DeckMerge.h"

#include <array>
#include <string>
#include <vector>

namespace app {

// One difference between the deck and its copy as the merge window lists it. Texts are UTF-8.
struct MergeRow {
    // What differs ("相手で覚えた") and what the merge does about it ("記憶完了にします").
    std::string what;
    std::string does;
    // The card's number in the deck and in the copy, from 1; empty where a side lacks it.
    std::string cardHere;
    std::string cardThere;
    // The question (or header line) here, and the copy's where it differs; cut for the screen.
    std::string text;
    std::string textThere;
    // A card edited differently on both sides: the learner chooses what the merge keeps.
    bool choosable = false;
    BothEditedChoice choice = BothEditedChoice::KeepBoth;

    bool operator==(const MergeRow&) const = default;
};

// What the merge window shows, all decided: the window copies it onto its widgets.
struct MergeView {
    // The choices for a card edited on both sides, in the order of BothEditedChoice.
    static constexpr std::array<const char*, 3> kChoiceNames = {"両方残す", "こちらを残す",
                                                                "相手を残す"};

    std::string caption;
    // Which copy goes into which deck.
    std::string heading;
    // What is happening or went wrong; while busy the window shows the busy cursor.
    std::string status;
    bool busy = false;
    // How many cards fall under each heading, once the copy is read.
    std::string counts;
    // The header lines and encodings that differ, then every card that differs.
    std::vector<MergeRow> header;
    std::vector<MergeRow> cards;
    bool mergeEnabled = false;

    bool operator==(const MergeView&) const = default;
};

} // namespace app
