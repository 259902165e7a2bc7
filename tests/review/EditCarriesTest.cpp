// Carry lines for cards edited in the deck editor, and event lines for cards it moved or deleted,
// as the history and the schedule then read them.
#include "review/EditCarries.h"

#include "EnvironmentVariable.h"
#include "TemporaryFolder.h"
#include "TimeZone.h"
#include "core/DeckLayout.h"
#include "review/EditorEvents.h"
#include "review/History.h"
#include "review/HistoryAppend.h"
#include "review/HistoryLine.h"
#include "review/HistoryRecording.h"
#include "review/IsoTime.h"
#include "review/Schedule.h"

#include <gtest/gtest.h>

namespace {

using namespace review;
using testing_support::TemporaryFolder;

const std::string kComputer = "0123456789abcdef";

class EditCarriesTest : public ::testing::Test {
protected:
    EditCarriesTest() {
        deck.append("動物");
        deck.append("0");
        deck.append("12");
        for (const char* word : {"cat", "dog", "owl"}) {
            deck.append(core::Text(word));
            deck.append(core::Text(std::string("a ") + word));
            deck.append("");
        }
        Review review;
        review.time = parseIsoTime("2026-01-01T20:00:00+09:00").value();
        review.card = identityOf("cat", "a cat");
        review.id = 1;
        appendHistoryLine(historyFileOf(deckPath(), kComputer), formatLine(review));
    }

    std::filesystem::path deckPath() const { return folder / "deck.dat"; }

    // The card's sides edited as the deck editor does it, with its carry.
    void edit(std::int32_t card, const char* question, const char* answer) {
        const std::int32_t line = core::deck_layout::questionLine(card);
        const core::Text questionBefore = deck.get(line);
        const core::Text answerBefore = deck.get(line + 1);
        deck.put(line, question);
        deck.put(line + 1, answer);
        const EditedCard edited{questionBefore.view(), answerBefore.view(), deck.peek(line),
                                deck.peek(line + 1)};
        carryEditedCards(deckPath(), deck, std::span(&edited, 1), ++clock, kComputer);
    }

    Schedule schedule() const {
        return Schedule(deck, readHistory(historyFolderOf(deckPath())), Fsrs(),
                        deckFolderOf(deckPath()));
    }
    std::size_t carriesWritten() const {
        return readHistory(historyFolderOf(deckPath())).carries.size();
    }

    review_testing::TimeZone zone{"Asia/Tokyo"};
    TemporaryFolder folder;
    core::LineList deck;
    Seconds clock = parseIsoTime("2026-01-02T20:00:00+09:00").value();
};

TEST_F(EditCarriesTest, EditsUndoneAndRedoneKeepTheCardsHistoryAndLoopsOfCarriesEnd) {
    const CardMemory reviewed = schedule().memory(0);
    ASSERT_TRUE(reviewed.known());
    // Edited, edited again, both undone, both redone: carries there and back, in a loop.
    for (const char* answer :
         {"a kitten", "the kitten", "a kitten", "a cat", "a kitten", "the kitten"}) {
        edit(0, "cat", answer);
        EXPECT_EQ(schedule().memory(0).lastReview, reviewed.lastReview) << answer;
    }
    EXPECT_EQ(carriesWritten(), 6U);
    // The card gone: the carries lead round their loop to no card, and the history is kept.
    deck.remove(3, 3);
    const Schedule without = schedule();
    EXPECT_FALSE(without.memory(0).known());
    ASSERT_EQ(without.problems().size(), 1U);
    EXPECT_NE(without.problems()[0].find("1 枚の復習 1 回"), std::string::npos);
}

TEST_F(EditCarriesTest, NoCarryWhereAnotherCardHasTheOldOrTheNewIdentity) {
    edit(1, "cat", "a cat"); // the dog card now reads as the cat card
    EXPECT_EQ(carriesWritten(), 0U);
    // The first of two identical cards takes the history, as always.
    EXPECT_TRUE(schedule().memory(0).known());
    edit(1, "dog", "a dog"); // its old identity is still the first cat's
    EXPECT_EQ(carriesWritten(), 0U);
    EXPECT_TRUE(schedule().memory(0).known());
    EXPECT_FALSE(schedule().memory(1).known());
}

TEST_F(EditCarriesTest, ManyCardsGoInOneAppendAndNothingWithoutAHistoryFolder) {
    std::vector<core::Text> before;
    std::vector<EditedCard> edited;
    for (std::int32_t card = 0; card < 3; ++card)
        before.push_back(deck.get(core::deck_layout::answerLine(card)));
    for (std::int32_t card = 0; card < 3; ++card) {
        deck.put(core::deck_layout::answerLine(card), core::Text("edited " + std::to_string(card)));
        edited.push_back({deck.peek(core::deck_layout::questionLine(card)), before[card].view(),
                          deck.peek(core::deck_layout::questionLine(card)),
                          deck.peek(core::deck_layout::answerLine(card))});
    }
    carryEditedCards(deckPath(), deck, edited, clock, kComputer);
    EXPECT_EQ(carriesWritten(), 3U);
    EXPECT_TRUE(schedule().memory(0).known());

    const std::filesystem::path elsewhere = folder / "new" / "deck.dat";
    carryEditedCards(elsewhere, deck, edited, clock, kComputer);
    carryEditedCards({}, deck, edited, clock, kComputer);
    EXPECT_FALSE(std::filesystem::exists(historyFolderOf(elsewhere)));
}

// A move or a deletion in the editor is written, but is no review: the schedule is as before.
TEST_F(EditCarriesTest, EditorEventsGoInOneAppendAndAreNoReview) {
    const Seconds lastReview = schedule().memory(0).lastReview;
    const MovedCard moved[] = {{"cat", "a cat", CardEventKind::Unlearned},
                               {"dog", "a dog", CardEventKind::Deleted}};
    recordEditorEvents(deckPath(), moved, clock, kComputer);
    const MergedHistory history = readHistory(historyFolderOf(deckPath()));
    EXPECT_EQ(history.reviews.size(), 1U);
    ASSERT_EQ(history.events.size(), 2U);
    EXPECT_EQ(history.events[0].card, identityOf("cat", "a cat"));
    EXPECT_EQ(history.events[1].kind, CardEventKind::Deleted);
    EXPECT_EQ(schedule().memory(0).lastReview, lastReview);

    const std::filesystem::path elsewhere = folder / "new" / "deck.dat";
    recordEditorEvents(elsewhere, moved, clock, kComputer);
    EXPECT_FALSE(std::filesystem::exists(historyFolderOf(elsewhere)));
}

// A deck folder that cannot take the history: its history, kept in the learner's own folder, is
// carried there too.
TEST_F(EditCarriesTest, AHistoryKeptInTheLearnersFolderIsCarriedThere) {
    const testing_support::EnvironmentVariable dataHome("XDG_DATA_HOME",
                                                        (folder / "data").string());
    const std::filesystem::path history = historyFolderOf(deckPath());
    std::filesystem::rename(history, folder / "aside");
    testing_support::writeFile(history, ""); // in the history folder's place
    Review review;
    review.time = parseIsoTime("2026-01-01T20:00:00+09:00").value();
    review.card = identityOf("dog", "a dog");
    review.id = 2;
    recordInHistory(deckPath(), kComputer, formatLine(review));

    edit(1, "dog", "a puppy");
    EXPECT_EQ(carriesWritten(), 1U);
    EXPECT_EQ(schedule().memory(1).lastReview, review.time);
}

} // namespace
