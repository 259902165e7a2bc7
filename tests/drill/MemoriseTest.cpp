#include "DrillFixture.h"
#include "core/Errors.h"

#include <functional>
#include <stdexcept>

namespace drill::test {
namespace {

class MemoriseTest : public DrillFixture {
protected:
    // Loads the five-card deck and steps forward to the card given.
    void showCard(int card) {
        load(deckOf("5", 5));
        for (int step = 0; step < card; ++step)
            drill.SusumeruClick();
    }
};

Lines header(std::string_view countLine) {
    return Lines{"Title", std::string(countLine), "12"};
}

Lines cards(const std::vector<int>& order) {
    Lines lines;
    for (int card : order) {
        const std::string name = "c" + std::to_string(card);
        for (const char* part : {" q", " a", " e"})
            lines.push_back(name + part);
    }
    return lines;
}

Lines join(Lines first, const Lines& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct MemoriseCase {
    int card;
    std::vector<int> orderAfter;
    std::int32_t posAfter;
    const char* cardNoAfter;
    const char* shownAfter;
};

class MemoriseYesTest : public MemoriseTest, public ::testing::WithParamInterface<MemoriseCase> {};

TEST_P(MemoriseYesTest, YesMovesTheTripleToTheEndAndLowersTheCount) {
    const MemoriseCase& expected = GetParam();
    showCard(expected.card);
    dialogs.messageAnswers = {IDYES};

    drill.SakujoClick();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(shown(dialogs.messages[0].text),
              "c" + std::to_string(expected.card) + " q を末尾に移動します。");
    EXPECT_EQ(dialogs.messages[0].caption, "移動");
    EXPECT_EQ(dialogs.messages[0].type, MB_YESNOCANCEL);
    EXPECT_EQ(deckLines(), join(header("4"), cards(expected.orderAfter)));
    EXPECT_EQ(state().Pos, expected.posAfter);
    EXPECT_EQ(state().CardNoText, expected.cardNoAfter);
    EXPECT_EQ(shown(view().label6), expected.shownAfter);
    EXPECT_EQ(shown(view().nmon), "未修 4");
    EXPECT_EQ(shown(view().kmon), "完了 1");
    EXPECT_EQ(shown(view().zmon), "総数 5");
    EXPECT_FALSE(drill.questionOpen());
}

// Equality wraps too: marking the second-to-last unlearned card goes back to card 1.
INSTANTIATE_TEST_SUITE_P(FiveCards, MemoriseYesTest,
                         ::testing::Values(MemoriseCase{2, {1, 3, 4, 5, 2}, 6, "2", "c3 q"},
                                           MemoriseCase{4, {1, 2, 3, 5, 4}, 3, "1", "c1 q"},
                                           MemoriseCase{5, {1, 2, 3, 4, 5}, 3, "1", "c1 q"},
                                           MemoriseCase{1, {2, 3, 4, 5, 1}, 3, "1", "c2 q"}));

TEST_F(MemoriseTest, LastUnlearnedCardEmptiesTheView) {
    load(join(header("1"), cards({1, 2})));
    drill.SusumeruClick();
    dialogs.messageAnswers = {IDYES};

    drill.SakujoClick();

    EXPECT_EQ(line(1), "0");
    EXPECT_EQ(deckLines(), join(header("0"), cards({2, 1})));
    EXPECT_EQ(shown(view().label6), "");
    EXPECT_EQ(view().windowCaption.file, std::nullopt);
    EXPECT_TRUE(state().FileName.empty());
}

TEST_F(MemoriseTest, NoOrCancelChangesNothingButRefreshes) {
    for (int answer : {IDNO, IDCANCEL}) {
        showCard(2);
        drill.MiruClick();
        dialogs.messageAnswers = {answer};
        drill.SakujoClick();
        EXPECT_EQ(deckLines(), deckOf("5", 5));
        EXPECT_EQ(state().Pos, 6);
        EXPECT_FALSE(view().label9Visible) << "answer " << answer;
    }
}

TEST_F(MemoriseTest, EmptyQuestionLineAsksWithTheLiteralAlone) {
    load(Lines{"Title", "1", "12", "", "a", "e"});
    drill.SusumeruClick();
    drill.SakujoClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(shown(dialogs.messages[0].text), " を末尾に移動します。");
}

TEST_F(MemoriseTest, NoUnlearnedCardOnShowAsksNothingAndMovesNothing) {
    // Each state as the commands reach it; a next that fails on a missing line stays where it is.
    const auto next = [this] {
        try {
            drill.SusumeruClick();
        } catch (const core::EStringListError&) {
        }
    };
    struct Case {
        const char* name;
        std::function<void()> reach;
        std::int32_t pos;
    };
    const Case cases[] = {
        {"no deck", [] {}, 0},
        {"header triple", [&] { load(deckOf("2", 2)); }, 0},
        {"exhausted deck",
         [&] {
             load(deckOf("0", 2));
             drill.K5Click();
         },
         3},
        // Three times the count wraps to a positive LastPos, so the card is on show.
        {"count line below zero",
         [&] {
             load(deckOf("-715827884", 2));
             next();
         },
         3},
        {"triple cut short",
         [&] {
             load(join(deckOf("2", 1), Lines{"q", "a"}));
             next();
             next();
         },
         6},
        // Random order draws from every card, the learned ones too.
        {"learned card drawn in random order",
         [&] {
             load(deckOf("1", 2));
             drill.N4Click();
             random.values = {2};
             next();
         },
         6},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.name);
        example.reach();
        ASSERT_EQ(state().Pos, example.pos);
        const Lines before = deckLines();
        const CardView viewBefore = view();
        dialogs.messages.clear();

        drill.SakujoClick();

        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(deckLines(), before);
        EXPECT_EQ(shown(view().label6), shown(viewBefore.label6));
    }
}

TEST_F(MemoriseTest, TicksAreHeldWhileTheQuestionIsOpen) {
    showCard(2);
    drill.N2Click();
    dialogs.whileMessageOpen = [this] {
        EXPECT_TRUE(drill.questionOpen());
        for (int tick = 0; tick < 3; ++tick)
            drill.Timer1Timer("1");
    };
    dialogs.messageAnswers = {IDYES};

    drill.SakujoClick();

    EXPECT_EQ(deckLines(), join(header("4"), cards({1, 3, 4, 5, 2})));
    EXPECT_EQ(state().TimerSeconds, 1);
    EXPECT_EQ(state().Ticks, 0);
    EXPECT_FALSE(drill.questionOpen());
    drill.Timer1Timer("1");
    EXPECT_EQ(shown(view().label6), "c4 q");
}

TEST_F(MemoriseTest, QuestionFlagClearsWhenTheDialogFails) {
    showCard(1);
    dialogs.whileMessageOpen = [] { throw std::runtime_error("dialog failed"); };
    EXPECT_THROW(drill.SakujoClick(), std::runtime_error);
    EXPECT_FALSE(drill.questionOpen());
    EXPECT_EQ(deckLines(), deckOf("5", 5));
}

} // namespace
} // namespace drill::test
