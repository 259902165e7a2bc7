#include "DrillFixture.h"

namespace drill::test {
namespace {

class RevealAndSwapTest : public DrillFixture {};

TEST_F(RevealAndSwapTest, CycleAfterLoadGoesThirtyHundredFifty) {
    load(deckOf("2", 2));
    for (std::int32_t mode : {30, 100, 50}) {
        drill.K8Click();
        EXPECT_EQ(state().ViewMode, mode);
    }
}

TEST_F(RevealAndSwapTest, WithoutDeckCycleAndSwapDoNothingButRevealsShowStartUpTexts) {
    drill.Button1Click();
    drill.Button6Click();
    EXPECT_EQ(state().ViewMode, 0);
    EXPECT_FALSE(view().susumeruEnabled); // no refresh ran
    drill.MiruClick();
    drill.Button2Click();
    EXPECT_TRUE(view().label9Visible);
    EXPECT_TRUE(view().label1Visible);
    EXPECT_EQ(shown(view().label9), "構文");
    EXPECT_EQ(shown(view().label1), "解説");
}

struct SwapCase {
    const char* name;
    Lines before;
    Lines after;
};

class SwapTest : public RevealAndSwapTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(SwapTest, SwapExchangesQuestionAndAnswerWhereTheAnswerExists) {
    load(GetParam().before);
    drill.Button6Click();
    EXPECT_EQ(deckLines(), GetParam().after);
    drill.Button6Click();
    EXPECT_EQ(deckLines(), GetParam().before);
}

INSTANTIATE_TEST_SUITE_P(
    Decks, SwapTest,
    ::testing::Values(SwapCase{"NineLines",
                               {"T", "2", "12", "q1", "a1", "e1", "q2", "a2", "e2"},
                               {"T", "2", "12", "a1", "q1", "e1", "a2", "q2", "e2"}},
                      SwapCase{"TenLines",
                               {"T", "2", "12", "q1", "a1", "e1", "q2", "a2", "e2", "q3"},
                               {"T", "2", "12", "a1", "q1", "e1", "a2", "q2", "e2", "q3"}},
                      SwapCase{"ElevenLines",
                               {"T", "2", "12", "q1", "a1", "e1", "q2", "a2", "e2", "q3", "a3"},
                               {"T", "2", "12", "a1", "q1", "e1", "a2", "q2", "e2", "a3", "q3"}},
                      SwapCase{"HeaderOnly", {"T", "0", "12"}, {"T", "0", "12"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RevealAndSwapTest, SwapKeepsTheCardOnShowAndHidesWhatWasRevealed) {
    load(deckOf("2", 2));
    drill.SusumeruClick();
    drill.MiruClick();
    drill.Button6Click();
    EXPECT_EQ(state().Pos, 3);
    EXPECT_EQ(shown(view().label6), "c1 a");
    EXPECT_EQ(shown(view().label9), "c1 q");
    EXPECT_FALSE(view().label9Visible);
}

TEST_F(RevealAndSwapTest, SwapWithHeaderOnShowKeepsHeader) {
    load(deckOf("2", 2));
    drill.Button6Click();
    EXPECT_EQ(state().Pos, 0);
    EXPECT_EQ(shown(view().label6), "Title");
}

} // namespace
} // namespace drill::test
