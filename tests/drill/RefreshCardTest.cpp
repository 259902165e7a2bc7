#include "DrillFixture.h"
#include "core/Errors.h"

#include <functional>
#include <utility>

namespace drill::test {
namespace {

class RefreshCardTest : public DrillFixture {};

TEST_F(RefreshCardTest, WorkedExampleShowsCardOneOfTwoUnlearned) {
    load(deckOf("2", 3));
    drill.SusumeruClick();
    ASSERT_EQ(state().Pos, 3);
    ASSERT_EQ(state().CardNoText, "1");
    ASSERT_EQ(state().ViewMode, 50);

    drill.RefreshCard();

    EXPECT_EQ(shown(view().label4), "第 1 問");
    EXPECT_EQ(shown(view().nmon), "未修 2");
    EXPECT_EQ(state().Remaining, 2);
    EXPECT_EQ(state().LastPos, 6);
    EXPECT_EQ(shown(view().zmon), "総数 3");
    EXPECT_EQ(shown(view().kmon), "完了 1");
    EXPECT_TRUE(view().susumeruEnabled);
    EXPECT_TRUE(view().label6Visible);
    EXPECT_FALSE(view().label9Visible);
    EXPECT_FALSE(view().label1Visible);
    EXPECT_TRUE(view().miruEnabled);
    EXPECT_TRUE(view().button2Enabled);
    EXPECT_EQ(shown(view().label6), "c1 q");
    EXPECT_EQ(shown(view().label9), "c1 a");
    EXPECT_EQ(shown(view().label1), "c1 e");
    // The boxes carry the deck's bytes for the screen to decode, the counter its own words too.
    EXPECT_EQ(view().label6.encoding, view().deckEncoding);
    EXPECT_EQ(view().nmon.before, "未修 ");
}

struct ViewModeCase {
    std::int32_t mode;
    bool box1, box2, box3, miru, button2;
};

class ViewModeTest : public RefreshCardTest, public ::testing::WithParamInterface<ViewModeCase> {};

TEST_P(ViewModeTest, ModeDecidesBoxesAndRevealButtons) {
    const ViewModeCase& expected = GetParam();
    // The first load refreshes in mode 0 and then sets 50; the mode button cycles 50, 30, 100.
    load(deckOf("1", 1));
    if (expected.mode != 0) {
        while (state().ViewMode != expected.mode)
            drill.Button1Click();
        drill.RefreshCard();
    }
    EXPECT_EQ(view().label6Visible, expected.box1);
    EXPECT_EQ(view().label9Visible, expected.box2);
    EXPECT_EQ(view().label1Visible, expected.box3);
    EXPECT_EQ(view().miruEnabled, expected.miru);
    EXPECT_EQ(view().button2Enabled, expected.button2);
}

// Mode 0, before the first load has finished, leaves the design-time state untouched.
INSTANTIATE_TEST_SUITE_P(Modes, ViewModeTest,
                         ::testing::Values(ViewModeCase{100, true, true, true, false, false},
                                           ViewModeCase{50, true, false, false, true, true},
                                           ViewModeCase{30, true, false, true, true, false},
                                           ViewModeCase{0, true, false, false, true, true}));

struct CounterCase {
    const char* name;
    Lines deck;
    const char* unlearned;
    const char* done;
    const char* total;
    std::int32_t remaining;
};

class CounterTest : public RefreshCardTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CounterTest, CountersShowTheDecksFigures) {
    const CounterCase& expected = GetParam();
    load(expected.deck);
    EXPECT_EQ(shown(view().nmon), expected.unlearned);
    EXPECT_EQ(shown(view().kmon), expected.done);
    EXPECT_EQ(shown(view().zmon), expected.total);
    EXPECT_EQ(state().Remaining, expected.remaining);
}

Lines withStrayLine(Lines lines) {
    lines.push_back("stray");
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Decks, CounterTest,
    ::testing::Values(CounterCase{"CountLineShownVerbatim", deckOf(" 3abc", 4), "未修  3abc",
                                  "完了 1", "総数 4", 3},
                      CounterCase{"StrayLineNotACard", withStrayLine(deckOf("2", 2)), "未修 2",
                                  "完了 0", "総数 2", 2},
                      CounterCase{"CountAboveCardsGoesNegative", deckOf("4", 2), "未修 4",
                                  "完了 -2", "総数 2", 4},
                      CounterCase{"NegativeCount", deckOf("-2", 2), "未修 -2", "完了 4", "総数 2",
                                  -2},
                      CounterCase{"HeaderOnly", deckOf("0", 0), "未修 0", "完了 0", "総数 0", 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RefreshCardTest, ExhaustedDeckShowsEmptyViewAndForgetsFileName) {
    load(deckOf("0", 3)); // the load names the file before it refreshes

    EXPECT_EQ(shown(view().label6), "");
    EXPECT_EQ(shown(view().label9), "");
    EXPECT_EQ(shown(view().label1), "");
    EXPECT_EQ(view().windowCaption.file, std::nullopt);
    EXPECT_TRUE(state().FileName.empty());
    EXPECT_EQ(shown(view().kmon), "完了 3");
    EXPECT_EQ(state().LastPos, 0);
}

TEST_F(RefreshCardTest, NoDeckStopsAtCountLineAfterCardNumber) {
    try {
        drill.ModoruClick();
        FAIL() << "expected an index error";
    } catch (const core::EStringListError& error) {
        EXPECT_STREQ(error.what(), "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (1)");
    }
    EXPECT_EQ(shown(view().label4), "第 0 問");
    EXPECT_EQ(shown(view().nmon), "000");
    EXPECT_FALSE(view().susumeruEnabled);
}

TEST_F(RefreshCardTest, IncompleteTripleFillsBoxesUpToTheMissingLine) {
    // Card 3 has only its question: the boxes before the missing line are filled.
    Lines lines = deckOf("3", 2);
    lines.push_back("c3 q");
    load(lines);
    drill.SusumeruClick();
    drill.SusumeruClick();

    EXPECT_THROW(drill.SusumeruClick(), core::EStringListError);

    EXPECT_EQ(state().Pos, 9);
    EXPECT_EQ(shown(view().label6), "c3 q");
    EXPECT_EQ(shown(view().label9), "c2 a");
    EXPECT_TRUE(view().susumeruEnabled);
    EXPECT_FALSE(view().label9Visible);
}

TEST_F(RefreshCardTest, CommandsThatDoNotRedrawLeaveTheViewAlone) {
    load(deckOf("2", 3));
    drill.SusumeruClick();
    drill.MiruClick();
    // A redraw would hide the revealed answer again.
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"reveal explanation", [this] { drill.Button2Click(); }},
        {"auto-advance start", [this] { drill.N2Click(); }},
        {"tick short of the period", [this] { drill.Timer1Timer("5"); }},
        {"auto-advance stop", [this] { drill.N3Click(); }},
        {"auto-advance toggle", [this] { drill.BitBtn2Click(); }},
        {"save",
         [this] {
             dialogs.saveAnswers = {folder.path() / "saved.dat"};
             drill.HozonClick();
         }},
        {"random order on", [this] { drill.N4Click(); }},
        {"random order off", [this] { drill.N4Click(); }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        command();
        EXPECT_TRUE(view().label9Visible);
        EXPECT_EQ(shown(view().nmon), "未修 2");
        EXPECT_EQ(shown(view().label4), "第 1 問");
        EXPECT_EQ(shown(view().label6), "c1 q");
    }
}

TEST_F(RefreshCardTest, HugeCountLineWrapsLikeThirtyTwoBitArithmetic) {
    load(deckOf("2147483647", 1));
    EXPECT_EQ(state().LastPos, 2147483645); // 3 x (2^31 - 1) wrapped
    EXPECT_EQ(shown(view().kmon), "完了 -2147483646");
}

} // namespace
} // namespace drill::test
