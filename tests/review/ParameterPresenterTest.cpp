// The 記憶の個人設定 dialog's decisions: a fit is offered only on enough reviews and only where
// it predicts the newest reviews better than the defaults; a cancelled fit offers nothing; a
// choice is written beside the history.
#include "review/ParameterPresenter.h"

#include "SimulatedLearner.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace review;
using testing_support::kSimulationStart;
using testing_support::TemporaryFolder;

constexpr Seconds kNow = kSimulationStart + 400 * 86'400;

struct Dialog {
    Dialog(const core::LineList& deck, const std::filesystem::path& path,
           ChosenParameters inForce = {})
        : presenter(deck, path, "here", inForce, [] { return kNow; }) {}

    // Runs the fit as the window would, off its thread, here in place.
    void fit() {
        presenter.fit();
        std::optional<FitJob> job = presenter.takeJob();
        ASSERT_TRUE(job);
        ASSERT_TRUE(presenter.view().canCancel);
        EXPECT_TRUE(presenter.fitted(job->serial, job->run()));
    }

    ParameterPresenter presenter;
};

TEST(ParameterPresenter, OffersOnlyAFitThatPredictsTheNewestReviewsBetter) {
    struct Case {
        const char* what;
        int cards;
        Seconds forgetFrom;
        bool offered;
        const char* sentence;
    };
    for (const Case& c :
         {Case{"a learner unlike the defaults", 150, UINT32_MAX, true, "よく予測します"},
          Case{"too few reviews", 20, UINT32_MAX, false, "400 回に満たない"},
          Case{"the newest reviews all forgotten", 150, kSimulationStart + 300 * 86'400, false,
               "勝たないため"}}) {
        SCOPED_TRACE(c.what);
        const TemporaryFolder folder;
        const std::filesystem::path deckPath = folder / "deck.dat";
        const core::LineList deck = testing_support::simulatedDeck(c.cards);
        testing_support::writeSimulatedHistory(deckPath, deck, c.forgetFrom);
        Dialog dialog(deck, deckPath);
        dialog.fit();
        const ParameterView& view = dialog.presenter.view();
        EXPECT_NE(view.status.find(c.sentence), std::string::npos) << view.status;
        EXPECT_EQ(view.canUse, c.offered);
        EXPECT_FALSE(view.canCancel);
        EXPECT_FALSE(view.canRevert);
        ASSERT_EQ(view.rows.size(), 21u);
        EXPECT_EQ(view.rows[0][1], "0.2120");
        EXPECT_EQ(view.rows[0][3].empty(), !c.offered);
        // The figures are shown wherever the fit ran, so the learner sees why.
        EXPECT_EQ(view.logLoss.empty(), c.cards < 100);
        EXPECT_EQ(view.rmseBins.empty(), c.cards < 100);
        dialog.presenter.use();
        EXPECT_EQ(dialog.presenter.changed(), c.offered);
        EXPECT_EQ(loadParameters(historyFolderOf(deckPath), kNow).chosen.fitted(), c.offered);
    }
}

TEST(ParameterPresenter, UsedThenRevertedTheLatestChoiceIsTheDefaults) {
    const TemporaryFolder folder;
    const std::filesystem::path deckPath = folder / "deck.dat";
    const core::LineList deck = testing_support::simulatedDeck(150);
    testing_support::writeSimulatedHistory(deckPath, deck);
    Dialog dialog(deck, deckPath);
    dialog.fit();
    dialog.presenter.use();
    const ParametersInForce used = loadParameters(historyFolderOf(deckPath), kNow);
    EXPECT_TRUE(used.chosen.fitted());
    EXPECT_EQ(used.chosen.chosenAt, kNow);
    EXPECT_EQ(dialog.presenter.view().rows[2][2], dialog.presenter.view().rows[2][3]);
    EXPECT_FALSE(dialog.presenter.view().canUse);
    ASSERT_TRUE(dialog.presenter.view().canRevert);

    // Opened again on the choice just made, 元に戻す writes the defaults as a choice of its own.
    Dialog again(deck, deckPath, used.chosen);
    EXPECT_NE(again.presenter.view().inForce.find("あなたの記録から求めた値"), std::string::npos);
    again.presenter.revert();
    const ParametersInForce reverted = loadParameters(historyFolderOf(deckPath), kNow);
    EXPECT_FALSE(reverted.chosen.fitted());
    EXPECT_EQ(reverted.chosen.chosenAt, kNow);
    EXPECT_TRUE(again.presenter.changed());
    EXPECT_FALSE(again.presenter.view().canRevert);
    EXPECT_NE(again.presenter.view().inForce.find("標準の値"), std::string::npos);
}

// キャンセル stops the fit itself, from the window's thread, while it runs on another.
TEST(ParameterPresenter, ACancelledFitStopsAndOffersNothing) {
    const TemporaryFolder folder;
    const std::filesystem::path deckPath = folder / "deck.dat";
    const core::LineList deck = testing_support::simulatedDeck(150);
    testing_support::writeSimulatedHistory(deckPath, deck);
    Dialog dialog(deck, deckPath);
    dialog.presenter.fit();
    std::optional<FitJob> job = dialog.presenter.takeJob();
    ASSERT_TRUE(job);
    dialog.presenter.cancel();
    EXPECT_FALSE(dialog.presenter.view().canCancel);
    const FitResult result = job->run();
    ASSERT_TRUE(result.fit);
    EXPECT_EQ(result.fit->outcome, ParameterFit::Outcome::Cancelled);
    EXPECT_TRUE(dialog.presenter.fitted(job->serial, result));
    EXPECT_NE(dialog.presenter.view().status.find("取りやめました"), std::string::npos);
    EXPECT_FALSE(dialog.presenter.view().canUse);
    EXPECT_TRUE(dialog.presenter.view().logLoss.empty());
}

} // namespace
