// Which cards' sides the deck editor tells its observer about, and which cards it moved across
// the unlearned count or deleted: the review's history follows a card through these.
#include "DeckText.h"
#include "FakeEditorDialogs.h"
#include "TemporaryFolder.h"
#include "deck/EditorSession.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using deck::Column;
using deck::EditorDialogs;
using deck::EditorSession;
using testing_support::FakeEditorDialogs;
using testing_support::TemporaryFolder;

// One command's report: each card as "question/answer -> question/answer".
using Report = std::vector<std::string>;

class RecordingObserver : public deck::CardTextObserver {
public:
    void cardTextsChanged(std::span<const deck::CardTextChange> changes) override {
        if (failing)
            throw core::Exception("書けません");
        Report report;
        for (const deck::CardTextChange& change : changes) {
            report.push_back(change.questionBefore.str() + "/" + change.answerBefore.str() +
                             " -> " + change.questionAfter.str() + "/" + change.answerAfter.str());
        }
        reports.push_back(report);
    }
    void cardsMoved(std::span<const deck::CardMove> moves) override {
        if (failing)
            throw core::Exception("書けません");
        Report report;
        for (const deck::CardMove& move : moves) {
            report.push_back(move.question.str() + "/" + move.answer.str() + " " +
                             (move.to == deck::CardMove::To::Learned     ? "learned"
                              : move.to == deck::CardMove::To::Unlearned ? "unlearned"
                                                                         : "gone"));
        }
        movesTold.push_back(report);
    }

    std::vector<Report> reports;
    std::vector<Report> movesTold;
    bool failing = false;
};

struct Session {
    TemporaryFolder folder;
    FakeEditorDialogs dialogs;
    EditorSession session{dialogs};
    RecordingObserver observer;

    explicit Session(const std::vector<std::string>& cardLines, const char* unlearned = "0") {
        std::vector<std::string> lines = {"deck", unlearned, "12"};
        lines.insert(lines.end(), cardLines.begin(), cardLines.end());
        dialogs.readAnswers = {
            testing_support::writeFile(folder / "deck.dat", deck_testing::deckBytes(lines))};
        session.openDeck();
        session.setCardTextObserver(&observer);
    }
};

const std::vector<std::string> kThreeCards = {"q1", "a1", "e1", "q2", "a2", "e2", "q3", "a3", "e3"};

TEST(EditorCardText, AnEditOfAQuestionOrAnAnswerIsToldWithBothSides) {
    const struct {
        const char* name;
        deck::Cell cell;
        const char* typed;
        std::vector<Report> told;
    } cases[] = {
        {"question", {1, Column::Question}, "Q2", {{"q2/a2 -> Q2/a2"}}},
        {"answer", {2, Column::Answer}, "A3", {{"q3/a3 -> q3/A3"}}},
        {"explanation", {0, Column::Explanation}, "E1", {}},
        {"the same text again", {0, Column::Question}, "q1", {}},
    };
    for (const auto& c : cases) {
        Session opened(kThreeCards);
        opened.session.setCell(c.cell, c.typed);
        EXPECT_EQ(opened.observer.reports, c.told) << c.name;
    }
}

TEST(EditorCardText, UndoAndRedoAreToldAsEditsBackAndForth) {
    Session opened(kThreeCards);
    opened.session.setCell({0, Column::Answer}, "A1");
    opened.session.moveCardDown({0, Column::Answer}); // moves nothing's text
    opened.session.undo();
    opened.session.undo();
    opened.session.redo();
    const std::vector<Report> told = {{"q1/a1 -> q1/A1"}, {"q1/A1 -> q1/a1"}, {"q1/a1 -> q1/A1"}};
    EXPECT_EQ(opened.observer.reports, told);
}

TEST(EditorCardText, CharactersReplacedAcrossTheDeckAreToldInOneCall) {
    // A compatibility ideograph typed into two questions and an explanation of a Shift-JIS
    // deck; the save replaces it with the unified form.
    Session opened(kThreeCards);
    opened.session.setCell({0, Column::Question}, "\uF900");
    opened.session.setCell({1, Column::Explanation}, "\uF900");
    opened.session.setCell({2, Column::Question}, "x\uF900");
    opened.observer.reports.clear();
    opened.dialogs.unencodableAnswers = {{EditorDialogs::UnencodableAnswer::Kind::Substitute}};
    EXPECT_TRUE(opened.session.save());
    // The sides as the deck holds their bytes: after the save, in Shift-JIS.
    const core::LineList& lines = opened.session.document().lines();
    ASSERT_EQ(opened.observer.reports.size(), 1U);
    const Report& told = opened.observer.reports[0];
    ASSERT_EQ(told.size(), 2U);
    EXPECT_TRUE(told[0].ends_with(" -> " + std::string(lines.peek(3)) + "/a1"));
    EXPECT_TRUE(told[1].ends_with(" -> " + std::string(lines.peek(9)) + "/a3"));
}

// q1 q2 | q3 q4: each command's moves across the count and deletions, each card by where it
// started and where it ended; a move within one side, an edit of text and an empty card are not
// told.
TEST(EditorCardText, MovesAcrossTheUnlearnedCountAndDeletionsAreTold) {
    const std::vector<std::string> fourCards = {"q1", "a1", "", "q2", "a2", "",
                                                "q3", "a3", "", "q4", "a4", ""};
    using Command = std::function<void(EditorSession&)>;
    const struct {
        const char* name;
        std::vector<Command> commands;
        std::vector<Report> told;
    } cases[] = {
        {"deleted, scattered on both sides",
         {[](EditorSession& s) {
             s.deleteCards({3, 0}, {0, Column::Question});
         }},
         {{"q1/a1 gone", "q4/a4 gone"}}},
        {"to learned",
         {[](EditorSession& s) {
             s.moveToLearned({0, 1, 2}, {0, Column::Question});
         }},
         {{"q1/a1 learned", "q2/a2 learned"}}},
        {"to unlearned, scattered",
         {[](EditorSession& s) {
             s.moveToUnlearned({3, 0}, {3, Column::Question});
         }},
         {{"q4/a4 unlearned"}}},
        {"the first learned card up",
         {[](EditorSession& s) {
             s.moveCardUp({2, Column::Answer});
         }},
         {{"q3/a3 unlearned"}}},
        {"the last unlearned card down",
         {[](EditorSession& s) {
             s.moveCardDown({1, Column::Answer});
         }},
         {{"q2/a2 learned"}}},
        {"moves within a side and a text edit",
         {[](EditorSession& s) {
              s.moveCardUp({1, Column::Answer});
          },
          [](EditorSession& s) {
              s.moveCardDown({2, Column::Answer});
          },
          [](EditorSession& s) {
              s.moveCardUp({0, Column::Answer});
          },
          [](EditorSession& s) {
              s.setCell({0, Column::Question}, "Q");
          }},
         {}},
        {"a deletion undone and redone: the card comes back where it stood",
         {[](EditorSession& s) {
              s.deleteCards({2}, {2, Column::Question});
          },
          [](EditorSession& s) { s.undo(); }, [](EditorSession& s) { s.redo(); }},
         {{"q3/a3 gone"}, {"q3/a3 learned"}, {"q3/a3 gone"}}},
        {"a move undone",
         {[](EditorSession& s) {
              s.moveToUnlearned({2, 3}, {2, Column::Question});
          },
          [](EditorSession& s) { s.undo(); }},
         {{"q3/a3 unlearned", "q4/a4 unlearned"}, {"q3/a3 learned", "q4/a4 learned"}}},
        {"an empty card added and taken back",
         {[](EditorSession& s) { s.addCard(); }, [](EditorSession& s) { s.undo(); }},
         {}},
    };
    for (const auto& c : cases) {
        Session opened(fourCards, "2");
        for (const Command& command : c.commands)
            command(opened.session);
        EXPECT_EQ(opened.observer.movesTold, c.told) << c.name;
    }
}

TEST(EditorCardText, AnObserverThatFailsIsReportedAndTheEditStands) {
    Session opened(kThreeCards);
    opened.observer.failing = true;
    opened.session.setCell({1, Column::Question}, "Q2");
    EXPECT_EQ(opened.session.document().cellText({1, Column::Question}), "Q2");
    EXPECT_NE(opened.session.view().status.find("書けません"), std::string::npos);
    EXPECT_NE(opened.session.view().status.find("編集は済みました"), std::string::npos);

    opened.session.deleteCards({0}, {0, Column::Question});
    EXPECT_EQ(opened.session.document().cardCount(), 2);
    EXPECT_NE(opened.session.view().status.find("カードの移動や削除を書けませんでした: 書けません"),
              std::string::npos);
}

} // namespace
