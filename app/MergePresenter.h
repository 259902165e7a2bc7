#pragma once

#include "DeckFile.h"
#include "DeckMerge.h"
#include "MergeView.h"
#include "core/FileStamp.h"
#include "core/LineList.h"
#include "core/TextCodec.h"
#include "review/History.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The deck as it stood when the merge window began to read: a copy of its lines (sharing their
// bytes), so the reading can run off the window's thread while the deck goes on changing.
struct MergeDeck {
    core::LineList lines;
    core::TextEncoding encoding = core::TextEncoding::ShiftJis;
    std::filesystem::path path;
};

// What the reading gives: both decks, the history and the merge with no choice made; or why the
// copy is not merged (in Japanese, naming it).
struct MergeReading {
    DeckFile deck;
    DeckFile copy;
    // What the copy's file looked like once read, so that 統合 never moves aside a copy a sync
    // tool rewrote since: that version was never merged.
    core::FileStamp copyStamp;
    review::MergedHistory history;
    DeckMerge merge;
    std::string refusal;
};

// Reads the copy and the deck's history and merges: the part that takes seconds on a large deck,
// run off the window's thread. A copy that is not a deck, shares no card with the deck or is in
// the other encoding is refused, as is a deck in memory that is no whole deck.
MergeReading readMerge(MergeDeck deck, const std::filesystem::path& copy);

// Decides what the merge window shows and what 統合 does: the reading's counts and differences
// in words, the learner's choice for each card edited on both sides, the merged lines, and the
// copy moved aside afterwards. Taking the lines into the deck is left to the window's owner.
class MergePresenter {
public:
    // The description the merge's one edit goes under (the editor's 元に戻す names it).
    static constexpr std::string_view kEditDescription = "競合コピーの統合";

    MergePresenter(std::filesystem::path deck, std::filesystem::path copy);

    const MergeView& view() const noexcept { return view_; }
    const std::filesystem::path& copy() const noexcept { return copy_; }

    void readingStarted();
    void readingDone(MergeReading reading);
    // The choice for the card-th row of view().cards; rows that are no choice are left alone.
    void choose(std::size_t row, BothEditedChoice choice);
    // The deck's lines after the merge, with the choices made; only after a reading that was not
    // refused.
    core::LineList mergedLines() const;
    // After the merge: the copy moved into pelnaro-history/merged/ (never deleted), and what the
    // status line says: where it went, or why it stays where it was.
    std::string moveCopyAside() const;
    // True when the copy's file is no longer the one read: the merge must be read again first.
    bool copyChangedSinceReading() const;

private:
    void listDifferences();

    std::filesystem::path deck_;
    std::filesystem::path copy_;
    MergeReading reading_;
    BothEditedChoices choices_;
    // The card in the deck each row of view_.cards stands for (-1 where the deck lacks it).
    std::vector<std::int32_t> rowCards_;
    MergeView view_;
};

} // namespace app
