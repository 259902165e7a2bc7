#include "DrillFixture.h"
#include "core/Errors.h"

namespace drill::test {
namespace {

class NavigationTest : public DrillFixture {};

TEST_F(NavigationTest, PassInDeckOrderEndsAfterTheLastUnlearnedCard) {
    load(deckOf("3", 3));
    for (int card = 1; card <= 3; ++card) {
        drill.SusumeruClick();
        const std::string name = "c" + std::to_string(card);
        EXPECT_EQ(shown(view().label6), name + " q");
        EXPECT_EQ(shown(view().label4), "第 " + std::to_string(card) + " 問");
        EXPECT_TRUE(view().sakujoEnabled);
    }
    drill.MiruClick();

    drill.SusumeruClick();
    EXPECT_EQ(shown(view().label6), "終了");
    EXPECT_EQ(shown(view().label9), "");
    EXPECT_EQ(shown(view().label1), "");
    EXPECT_EQ(shown(view().label4), "第 0 問");
    EXPECT_FALSE(view().sakujoEnabled);
    EXPECT_EQ(state().Pos, 0);
    EXPECT_EQ(state().CardNoText, "0");
    // No refresh at the end of a pass: the box revealed by hand stays visible.
    EXPECT_TRUE(view().label9Visible);
    EXPECT_EQ(shown(view().nmon), "未修 3");

    drill.SusumeruClick();
    EXPECT_EQ(shown(view().label6), "c1 q");
    EXPECT_EQ(shown(view().label4), "第 1 問");
    EXPECT_FALSE(view().label9Visible);
}

TEST_F(NavigationTest, PassVisitsOnlyTheUnlearnedCards) {
    load(deckOf("2", 3));
    drill.SusumeruClick();
    drill.SusumeruClick();
    EXPECT_EQ(shown(view().label6), "c2 q");
    drill.SusumeruClick();
    EXPECT_EQ(shown(view().label6), "終了");
}

TEST_F(NavigationTest, BackWalksTheRingTheOtherWay) {
    load(deckOf("2", 3));
    drill.SusumeruClick();
    drill.ModoruClick();
    EXPECT_EQ(shown(view().label6), "Title");
    EXPECT_EQ(shown(view().label9), "2");
    EXPECT_EQ(shown(view().label4), "第 0 問");

    drill.ModoruClick();
    EXPECT_EQ(shown(view().label6), "c2 q");
    EXPECT_EQ(shown(view().label4), "第 2 問");

    drill.SusumeruClick(); // end of pass, Pos 0
    drill.ModoruClick();
    EXPECT_EQ(shown(view().label6), "c2 q");
    EXPECT_EQ(state().CardNo, 2);
}

TEST_F(NavigationTest, CountLineBeyondTheDeckFailsUntilThePassEnds) {
    load(deckOf("4", 2));
    drill.SusumeruClick();
    drill.SusumeruClick();
    EXPECT_THROW(drill.SusumeruClick(), core::EStringListError);
    EXPECT_EQ(state().Pos, 9);
    EXPECT_EQ(state().CardNoText, "3");
    EXPECT_EQ(shown(view().label4), "第 3 問");
    EXPECT_EQ(shown(view().label6), "c2 q");

    EXPECT_THROW(drill.SusumeruClick(), core::EStringListError);
    drill.SusumeruClick();
    EXPECT_EQ(shown(view().label6), "終了");

    EXPECT_THROW(drill.ModoruClick(), core::EStringListError);
    EXPECT_EQ(state().Pos, 12);
}

TEST_F(NavigationTest, ToFirstNeedsADeck) {
    drill.K5Click();
    EXPECT_EQ(state().Pos, 0);
    EXPECT_EQ(shown(view().label4), "第   問");

    load(deckOf("2", 3));
    drill.SusumeruClick();
    drill.SusumeruClick();
    drill.K5Click();
    EXPECT_EQ(shown(view().label6), "c1 q");
    EXPECT_EQ(state().CardNoText, "1");
}

TEST_F(NavigationTest, NextWithoutDeckShowsEndOfPass) {
    drill.SusumeruClick();
    EXPECT_EQ(shown(view().label6), "終了");
    EXPECT_EQ(state().Pos, 0);
}

TEST_F(NavigationTest, NextStopsTheAutoAdvanceButLeavesItsButton) {
    load(deckOf("2", 3));
    drill.BitBtn2Click();
    drill.SusumeruClick();
    EXPECT_EQ(state().TimerOn, 0);
    EXPECT_EQ(view().bitBtn2Caption, "TimerStop");
}

TEST_F(NavigationTest, RandomOrderSwitch) {
    load(deckOf("3", 3));
    drill.SusumeruClick();
    drill.SusumeruClick();

    drill.N4Click();
    EXPECT_EQ(state().RandomOn, 1);
    EXPECT_TRUE(view().n4Checked);
    EXPECT_FALSE(view().sakujoEnabled);
    EXPECT_EQ(state().Pos, 6);

    drill.N4Click();
    EXPECT_EQ(state().RandomOn, 0);
    EXPECT_FALSE(view().n4Checked);
    EXPECT_TRUE(view().sakujoEnabled);
    EXPECT_EQ(state().Pos, 0);
    EXPECT_EQ(state().CardNoText, "0");
    // The position changed without a redraw.
    EXPECT_EQ(shown(view().label6), "c2 q");
    EXPECT_EQ(shown(view().label4), "第 2 問");

    drill.SusumeruClick();
    EXPECT_EQ(shown(view().label6), "c1 q");
    EXPECT_EQ(shown(view().label4), "第 1 問");
}

struct DrawCase {
    std::int32_t value;
    const char* card;
};

class RandomDrawTest : public NavigationTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(RandomDrawTest, DrawLeadsToItsCard) {
    load(deckOf("1", 4)); // 15 lines, five triples; the count line plays no part
    drill.N4Click();
    random.values = {GetParam().value};
    drill.SusumeruClick();
    EXPECT_EQ(shown(view().label6), GetParam().card);
    EXPECT_EQ(state().TripleCount, 5);
    EXPECT_EQ(state().CardNoText, "1");
    EXPECT_FALSE(view().sakujoEnabled);
}

INSTANTIATE_TEST_SUITE_P(FourCards, RandomDrawTest,
                         ::testing::Values(DrawCase{0, "c2 q"}, DrawCase{1, "c1 q"},
                                           DrawCase{2, "c2 q"}, DrawCase{3, "c3 q"},
                                           DrawCase{4, "c4 q"}, DrawCase{5, "c2 q"},
                                           DrawCase{2147483647, "c2 q"}));

TEST_F(NavigationTest, RandomOrderNeverEndsAndCountsEveryCard) {
    load(deckOf("1", 4));
    drill.N4Click();
    random.values = {3, 1, 4, 4};
    for (int shownCards = 1; shownCards <= 4; ++shownCards)
        drill.SusumeruClick();
    EXPECT_EQ(shown(view().label6), "c4 q");
    EXPECT_EQ(state().CardNoText, "4");
    EXPECT_EQ(state().RandomDraw, 4);
}

TEST_F(NavigationTest, RandomOrderOnOneCardDeckEndsOnDrawZero) {
    load(deckOf("1", 1));
    drill.N4Click();
    random.values = {1, 0};
    drill.SusumeruClick();
    EXPECT_EQ(shown(view().label6), "c1 q");
    drill.SusumeruClick();
    EXPECT_EQ(shown(view().label6), "終了");
}

TEST_F(NavigationTest, RandomOrderWithoutTriplesTakesNoDraw) {
    drill.N4Click();
    random.values = {1};
    drill.SusumeruClick();
    EXPECT_EQ(shown(view().label6), "終了");
    EXPECT_EQ(random.values.size(), 1u);
    EXPECT_EQ(state().RandomDraw, 0);
}

TEST_F(NavigationTest, RandomOrderOnDeckCutShortFailsOnTheMissingLines) {
    Lines lines = deckOf("1", 1);
    lines.push_back("stray");
    load(lines); // 7 lines
    drill.N4Click();
    random.values = {0};
    EXPECT_THROW(drill.SusumeruClick(), core::EStringListError);
    EXPECT_EQ(shown(view().label6), "stray");
}

} // namespace
} // namespace drill::test
