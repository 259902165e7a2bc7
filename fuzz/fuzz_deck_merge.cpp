// Two computers start from one deck and each works on its copy: 記憶完了, grades and もう一度,
// edits, new cards, moves across the unlearned count and deletions, each with the history lines
// those windows write, as the bytes choose.
// The merge of the two copies, in either order, holds every card of both with what each side did
// to it; both orders give the same cards; a copy merged with itself changes nothing.

#include "FuzzCheck.h"
#include "TwoComputers.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // Small decks, so that the actions meet the same cards often.
    app_testing::TwoComputers computers(data[0] % 24, data[1] % 24);
    computers.part();
    for (std::size_t at = 2; at + 1 < size; at += 2) {
        const int side = data[at] / 8 % 2;
        const unsigned pick = data[at + 1];
        switch (data[at] % 8) {
        case 0:
        case 1:
            computers.memorise(side, pick);
            break;
        case 2:
            computers.lapse(side, pick);
            break;
        case 3:
            computers.review(side, pick, static_cast<review::Grade>(2 + pick % 3));
            break;
        case 4:
        case 5:
            computers.edit(side, pick);
            break;
        case 6:
            computers.add(side);
            break;
        default:
            if (pick & 0x80)
                computers.moveInEditor(side, pick);
            else
                computers.remove(side, pick);
            break;
        }
    }
    const core::LineList sides[] = {computers.lines(0), computers.lines(1)};
    const auto mergeOf = [&](int here, int there) {
        return app::mergeDecks({sides[here], core::TextEncoding::ShiftJis},
                               {sides[there], core::TextEncoding::ShiftJis}, computers.history());
    };
    const app::DeckMerge forth = mergeOf(0, 1);
    const app::DeckMerge back = mergeOf(1, 0);
    for (const auto& broken : computers.brokenPromises(0, forth))
        fuzz::require(false, broken.c_str());
    for (const auto& broken : computers.brokenPromises(1, back))
        fuzz::require(false, broken.c_str());
    fuzz::require(app_testing::TwoComputers::cardsOf(forth.lines) ==
                      app_testing::TwoComputers::cardsOf(back.lines),
                  "both orders of the merge give the same cards");
    for (int side = 0; side < 2; ++side) {
        const app::DeckMerge itself = mergeOf(side, side);
        fuzz::require(!itself.changed && itself.differences.empty(),
                      "a copy merged with itself changes nothing");
    }
    return 0;
}
