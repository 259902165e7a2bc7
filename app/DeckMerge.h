#pragma once

#include "core/LineList.h"
#include "core/TextCodec.h"
#include "review/History.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace app {

// One way the deck and its copy differ, and what the merge does about it.
struct MergeDifference {
    enum class Kind {
        // Learned on the other side only (記憶完了 there or a move to the learned cards in its
        // editor, or a lapse here that the history shows was later undone there): learned in the
        // merge.
        LearnedThere,
        // Learned here only, and the history's last review or editor move of it agrees: stays
        // learned.
        LearnedHere,
        // Graded again on the other side after it was learned, or moved to the unlearned cards
        // in its editor (the history's last word on it): unlearned in the merge.
        LapsedThere,
        // Graded again or moved to the unlearned cards here, and the history agrees: stays
        // unlearned.
        LapsedHere,
        // Edited on the other side in the editor: takes that side's text.
        EditedThere,
        // Edited here: keeps this text.
        EditedHere,
        // Edited differently on both sides: both versions are kept, for the user to decide.
        EditedOnBoth,
        // Only in the copy, and no deletion here recorded after what was last done to it (added
        // there, or deleted here by other means than the editor): added.
        OnlyThere,
        // Only in this deck, the same the other way round: kept.
        OnlyHere,
        // Only in the copy, deleted in the editor here after its last review, move or edit: left
        // out of the merge.
        DeletedHere,
        // Only in this deck, deleted in the editor there after what was last done to it: taken
        // out in the merge.
        DeletedThere,
        // The same card with another explanation: this one's is kept.
        ExplanationDiffers,
        // Header lines and encodings that differ: this deck's are kept.
        Title,
        FontSize,
        Encoding,
    };

    Kind kind = Kind::OnlyHere;
    // The card in this deck and in the copy, counted from 0; nothing where a side lacks it (and
    // for the header's differences).
    std::optional<std::int32_t> cardHere;
    std::optional<std::int32_t> cardThere;
    // The card's question as this deck holds it (the copy's where this deck lacks the card), or
    // the header line of this deck; bytes of the deck's encoding.
    std::string text;
    // The copy's question where it differs from this deck's (an edit, a header line), else empty.
    std::string textThere;
};

// How many cards of the merge fall under each heading.
struct MergeCounts {
    // In both, alike.
    std::int32_t same = 0;
    // Learned by the merge after a first recall (or an editor move) on the other side.
    std::int32_t learnedThere = 0;
    // Unlearned by the merge after a lapse (or an editor move) on the other side.
    std::int32_t lapsedThere = 0;
    // One card edited on one side, either side.
    std::int32_t edited = 0;
    // Cards of the copy added to the deck.
    std::int32_t added = 0;
    // Edited on both sides: pairs kept as two cards.
    std::int32_t inQuestion = 0;
    // Cards of this deck the copy lacks, kept.
    std::int32_t onlyHere = 0;
    // Cards one side lacks because the editor deleted them there, left out of the merge.
    std::int32_t deleted = 0;
};

struct DeckMerge {
    // The merged deck: this deck's header with the count of the merge's unlearned cards, then
    // the unlearned cards (this deck's in its order, those only the copy has after them), then
    // the learned ones the same way.
    core::LineList lines;
    std::vector<MergeDifference> differences;
    MergeCounts counts;
    // Whether the merged lines are other than this deck's.
    bool changed = false;
};

// One side of a merge: a deck as whyNotADeck() takes it (header whole, cards whole, a count line
// of at most its cards), with the encoding its bytes read in.
struct MergeSide {
    const core::LineList& lines;
    core::TextEncoding encoding;
};

// What the merge does with a card edited differently on both sides.
enum class BothEditedChoice : std::uint8_t {
    // Both versions stand in the merge, the copy's as a card of its own.
    KeepBoth,
    // This deck's version only; the copy's is left out.
    KeepHere,
    // The copy's version only, in the place of this deck's.
    KeepThere,
};

// The learner's choices, by the card's number in this deck (from 0); a card edited on both sides
// that is not named keeps both.
using BothEditedChoices = std::unordered_map<std::int32_t, BothEditedChoice>;

// Merges a copy of the deck (a conflict copy a sync tool made, "there") into the deck ("here"),
// card by card: cards are known by identity, and the history (the deck's history folder, read
// whole) tells what each side did. A card in both is one card; where the sides disagree on
// whether it is learned, the history's last review or move in the editor of it decides (a lapse or
// a move to the unlearned cards unlearns it, any other grade or a move to the learned cards keeps
// it learned) and without one, learned on either side stays learned. A card edited on one side
// takes the newer text; edited on both, both versions stay unless the learner chose one. A card
// on one side only is kept, unless the history shows it deleted in the editor (its text or an
// earlier one) after its last review, move and edit: then it is left out, and listed. The header
// is this deck's. Nothing else of either deck is lost: every other card of both stands in the
// merge, by identity.
DeckMerge mergeDecks(MergeSide here, MergeSide there, const review::MergedHistory& history,
                     const BothEditedChoices& choices = {});

// Whether the two decks have a card in common (by identity): a copy without one is another deck.
bool shareCards(const core::LineList& here, const core::LineList& there);

} // namespace app
