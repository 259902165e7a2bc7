#include "DrillFixture.h"
#include "core/Errors.h"

#include <vector>

namespace drill::test {
namespace {

class AutoAdvanceTest : public DrillFixture {
protected:
    // Ticks once per period text and returns the ticks (counted from 1) at which a card came.
    std::vector<int> advancesOver(const std::vector<const char*>& periods) {
        std::vector<int> advances;
        for (std::size_t tick = 0; tick < periods.size(); ++tick) {
            const std::int32_t before = state().CardNo;
            drill.Timer1Timer(periods[tick]);
            if (state().CardNo != before)
                advances.push_back(static_cast<int>(tick) + 1);
        }
        return advances;
    }
};

struct PeriodCase {
    const char* name;
    std::vector<const char*> periods;
    std::vector<int> advances;
};

class PeriodTest : public AutoAdvanceTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(PeriodTest, AdvancesWhenTheCountMeetsThePeriod) {
    load(deckOf("20", 20));
    drill.N2Click();
    EXPECT_EQ(advancesOver(GetParam().periods), GetParam().advances);
}

std::vector<const char*> repeated(const char* period, int times) {
    return std::vector<const char*>(static_cast<std::size_t>(times), period);
}

std::vector<const char*> joined(std::vector<const char*> first,
                                const std::vector<const char*>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

INSTANTIATE_TEST_SUITE_P(
    Periods, PeriodTest,
    ::testing::Values(
        PeriodCase{"FiveSeconds", repeated("5", 16), {5, 10, 15}},
        PeriodCase{"TenToFourAfterSix", joined(repeated("10", 6), repeated("4", 20)), {}},
        PeriodCase{"FourToTenAfterTwo", joined(repeated("4", 2), repeated("10", 12)), {10}},
        PeriodCase{"Empty", repeated("", 10), {}}, PeriodCase{"Letters", repeated("abc", 10), {}},
        PeriodCase{"Negative", repeated("-2", 10), {}},
        PeriodCase{"OneSecond", repeated("1", 3), {1, 2, 3}},
        PeriodCase{"LeadingBlank", repeated(" 2x", 4), {2, 4}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AutoAdvanceTest, TickReadsThePeriodEvenWhenOff) {
    drill.Timer1Timer(" 7");
    EXPECT_EQ(state().TimerSeconds, 7);
    EXPECT_EQ(state().Ticks, 0);
}

TEST_F(AutoAdvanceTest, EndOfPassShowsTheHeaderThenCardOne) {
    load(deckOf("2", 3));
    drill.SusumeruClick();
    drill.SusumeruClick();
    drill.N2Click();

    drill.Timer1Timer("1");
    EXPECT_EQ(shown(view().label4), "第 0 問");
    EXPECT_EQ(state().Pos, 0);
    EXPECT_EQ(shown(view().label6), "Title");
    EXPECT_FALSE(view().sakujoEnabled);
    EXPECT_EQ(state().TimerOn, 1);

    drill.Timer1Timer("1");
    EXPECT_EQ(shown(view().label6), "c1 q");
    EXPECT_EQ(shown(view().label4), "第 1 問");
    EXPECT_TRUE(view().sakujoEnabled);
}

TEST_F(AutoAdvanceTest, ExhaustedDeckRunsTheEndStepEveryPeriod) {
    load(deckOf("0", 2));
    drill.N2Click();
    for (int period = 0; period < 3; ++period) {
        drill.Timer1Timer("1");
        EXPECT_EQ(state().Pos, 0);
        EXPECT_EQ(shown(view().label4), "第 0 問");
        EXPECT_EQ(shown(view().label6), "");
    }
}

TEST_F(AutoAdvanceTest, RevealedBoxHiddenAgainAtTheNextAdvance) {
    load(deckOf("3", 3));
    drill.N2Click();
    drill.Timer1Timer("1");
    drill.MiruClick();
    drill.Timer1Timer("1");
    EXPECT_EQ(shown(view().label6), "c2 q");
    EXPECT_FALSE(view().label9Visible);
}

TEST_F(AutoAdvanceTest, RandomOrderKeepsTheMemorisedButtonOff) {
    load(deckOf("3", 3));
    drill.N4Click();
    drill.N2Click();
    random.values = {2, 3};
    drill.Timer1Timer("1");
    EXPECT_EQ(shown(view().label6), "c2 q");
    drill.Timer1Timer("1");
    EXPECT_EQ(shown(view().label6), "c3 q");
    EXPECT_FALSE(view().sakujoEnabled);
    EXPECT_EQ(state().TripleCount, 4);
}

TEST_F(AutoAdvanceTest, ButtonGoesByTheStateNotItsCaption) {
    load(deckOf("3", 3));
    drill.BitBtn2Click();
    EXPECT_EQ(state().TimerOn, 1);
    EXPECT_EQ(view().bitBtn2Caption, "TimerStop");
    drill.SusumeruClick();
    EXPECT_EQ(view().bitBtn2Caption, "TimerStop");
    drill.BitBtn2Click();
    EXPECT_EQ(state().TimerOn, 1);
    EXPECT_EQ(view().bitBtn2Caption, "TimerStop");

    drill.N3Click();
    drill.N2Click();
    for (int tick = 0; tick < 3; ++tick)
        drill.Timer1Timer("5");
    ASSERT_EQ(state().Ticks, 3);
    drill.BitBtn2Click();
    EXPECT_EQ(state().TimerOn, 0);
    EXPECT_EQ(state().Ticks, 0);
    EXPECT_EQ(view().bitBtn2Caption, "TimerStart");
}

TEST_F(AutoAdvanceTest, StopKeepsTheCountAndStartResetsIt) {
    load(deckOf("3", 3));
    drill.N2Click();
    drill.Timer1Timer("5");
    drill.Timer1Timer("5");
    drill.N3Click();
    EXPECT_EQ(state().Ticks, 2);
    drill.Timer1Timer("5");
    EXPECT_EQ(state().Ticks, 2);
    drill.N2Click();
    EXPECT_EQ(state().Ticks, 0);
}

TEST_F(AutoAdvanceTest, RunningWithoutDeckFailsEveryPeriodAndStaysOn) {
    drill.BitBtn2Click();
    for (int period = 0; period < 2; ++period) {
        drill.Timer1Timer("2");
        EXPECT_THROW(drill.Timer1Timer("2"), core::EStringListError);
        EXPECT_EQ(state().TimerOn, 1);
        EXPECT_EQ(state().Ticks, 0);
        EXPECT_EQ(shown(view().label4), "第 0 問");
    }
}

} // namespace
} // namespace drill::test
