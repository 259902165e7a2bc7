#include "review/ReviewSession.h"

#include "EnvironmentVariable.h"
#include "TemporaryFolder.h"
#include "TimeZone.h"
#include "review/HistoryAppend.h"
#include "review/HistoryLine.h"
#include "review/IsoTime.h"
#include "review/ReviewPresenter.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace {

using namespace review;
using testing_support::readFile;
using testing_support::TemporaryFolder;

Seconds at(const char* iso) {
    return parseIsoTime(iso).value();
}

class CountingOwner : public ReviewSessionOwner {
public:
    explicit CountingOwner(core::LineList& deck)
        : deck_(deck) {}
    void editDeck(const std::function<void(core::LineList&)>& change) override {
        change(deck_);
        ++changes;
    }
    int changes = 0;

private:
    core::LineList& deck_;
};

std::vector<std::string> linesOf(const core::LineList& deck) {
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < deck.count(); ++i)
        lines.emplace_back(deck.peek(i));
    return lines;
}

class ReviewSessionTest : public ::testing::Test {
protected:
    ReviewSessionTest() {
        for (const char* line : {"動物", "1", "12", "未習", "not yet", "", "猫", "cat", "ねこ",
                                 "犬", "dog", "いぬ", "狐", "fox", "きつね"})
            deck.append(line);
        // Cat first learned on Jan 1, Fox on Jan 3, Dog on Jan 4: on Jan 5 Cat and Fox are due,
        // Cat the longer.
        history({"猫", "cat"}, "2026-01-01T20:00:00+09:00");
        history({"狐", "fox"}, "2026-01-03T20:00:00+09:00");
        history({"犬", "dog"}, "2026-01-04T20:00:00+09:00");
    }

    void history(std::pair<const char*, const char*> card, const char* time) {
        Review review;
        review.time = at(time);
        review.card = identityOf(card.first, card.second);
        review.grade = Grade::Good;
        review.id = ++lastId;
        appendHistoryLine(historyFileOf(deckPath(), "other"), formatLine(review));
    }
    std::filesystem::path deckPath() const { return folder / "deck.dat"; }
    ReviewSession session() {
        return ReviewSession(
            deck, deckPath(), owner, [this] { return now; }, "here", folder / "cache");
    }
    std::string ownHistory() const { return readFile(historyFileOf(deckPath(), "here")); }

    review_testing::TimeZone zone{"Asia/Tokyo"};
    TemporaryFolder folder;
    core::LineList deck;
    CountingOwner owner{deck};
    Seconds now = at("2026-01-05T21:00:00+09:00");
    std::uint64_t lastId = 0;
};

TEST_F(ReviewSessionTest, ShowsTheDueCardsMostOverdueFirstAndRecordsEachGrade) {
    ReviewSession review = session();
    EXPECT_TRUE(review.problems().empty());
    ASSERT_TRUE(review.hasCard());
    EXPECT_EQ(review.dueCount(), 2);
    EXPECT_EQ(review.question(), "猫");
    EXPECT_FALSE(review.answerShown());

    review.grade(Grade::Good, 900); // before the answer: nothing happens
    EXPECT_EQ(review.question(), "猫");
    EXPECT_EQ(ownHistory(), "<missing>");

    review.showAnswer();
    EXPECT_EQ(review.answer(), "cat");
    EXPECT_EQ(review.explanation(), "ねこ");
    review.grade(Grade::Easy, 2300);
    EXPECT_NE(ownHistory().find("2026-01-05T21:00:00+09:00\t" + toHex(identityOf("猫", "cat")) +
                                "\teasy\t2300\t"),
              std::string::npos);
    EXPECT_EQ(review.question(), "狐");
    EXPECT_FALSE(review.answerShown());
    EXPECT_EQ(review.dueCount(), 1);
    EXPECT_EQ(review.doneToday(), 1);
    EXPECT_FALSE(review.nextDue());

    review.showAnswer();
    review.grade(Grade::Hard, 4000);
    EXPECT_FALSE(review.hasCard());
    EXPECT_EQ(review.dueCount(), 0);
    EXPECT_EQ(review.doneToday(), 2);
    EXPECT_EQ(review.nextDue(), at("2026-01-06T04:00:00+09:00")); // Dog, first learned yesterday
    EXPECT_EQ(owner.changes, 0);
    EXPECT_EQ(linesOf(deck)[6], "猫"); // the deck is as it was
}

TEST_F(ReviewSessionTest, AForgottenCardGoesBackBehindTheLastUnlearnedCard) {
    ReviewSession review = session();
    review.showAnswer();
    review.grade(Grade::Again, 5000);
    EXPECT_EQ(owner.changes, 1);
    EXPECT_EQ(linesOf(deck),
              (std::vector<std::string>{"動物", "2", "12", "未習", "not yet", "", "猫", "cat",
                                        "ねこ", "犬", "dog", "いぬ", "狐", "fox", "きつね"}));
    // Fox stood at 3 and still does; a forgotten card later in the deck shifts the ones between.
    EXPECT_EQ(review.question(), "狐");
    EXPECT_EQ(review.card(), 3);
    EXPECT_NE(ownHistory().find("\tagain\t5000\t"), std::string::npos);

    now = at("2026-01-07T21:00:00+09:00");
    review.reload(); // Cat is unlearned now: it never falls due, whatever its history says
    std::vector<std::string> due;
    for (; review.hasCard(); review.showAnswer(), review.grade(Grade::Again, 0))
        due.push_back(review.question().str());
    EXPECT_EQ(due, (std::vector<std::string>{"狐", "犬"}));
    EXPECT_EQ(linesOf(deck)[1], "4");
    EXPECT_EQ(linesOf(deck)[3], "未習");
    EXPECT_EQ(linesOf(deck)[6], "猫");
    EXPECT_EQ(linesOf(deck)[9], "狐");
    EXPECT_EQ(linesOf(deck)[12], "犬");
    EXPECT_EQ(owner.changes, 3);
}

TEST_F(ReviewSessionTest, AHistoryThatCannotBeWrittenChangesNothing) {
    ReviewSession review = session();
    // Nowhere to write: folders in this computer's names beside the deck, and the learner's own
    // folder under a file.
    for (const char* name : {"here", "here-2", "here-3"})
        std::filesystem::create_directories(historyFileOf(deckPath(), name));
    const testing_support::EnvironmentVariable dataHome(
        "XDG_DATA_HOME", testing_support::writeFile(folder / "data", "").string());
    review.showAnswer();
    EXPECT_THROW(review.grade(Grade::Again, 0), core::Exception);
    EXPECT_EQ(review.question(), "猫");
    EXPECT_TRUE(review.answerShown());
    EXPECT_EQ(review.dueCount(), 2);
    EXPECT_EQ(linesOf(deck)[1], "1");
    EXPECT_EQ(owner.changes, 0);
}

TEST_F(ReviewSessionTest, NothingDueSaysWhenTheNextCardIs) {
    now = at("2026-01-02T21:00:00+09:00");
    ReviewSession review = session();
    EXPECT_FALSE(review.hasCard());
    EXPECT_EQ(review.dueCount(), 0);
    review.showAnswer();
    EXPECT_FALSE(review.answerShown());
    review.grade(Grade::Good, 0);
    EXPECT_EQ(ownHistory(), "<missing>");
    EXPECT_EQ(review.nextDue(), at("2026-01-03T04:00:00+09:00"));
    EXPECT_EQ(review.doneToday(), 0);
    EXPECT_THROW(
        ReviewSession(
            deck, deckPath(), owner, [this] { return now; }, "here", folder / "cache", 0.5),
        RetentionError);
}

// The window's decisions over the same deck: the English is the answer, as in the fixture's
// cards, unless a test says otherwise.
class ReviewPresenterTest : public ReviewSessionTest {
protected:
    ReviewPresenter& opened(ReviewSettings settings = {}) {
        ReviewPresenterParts parts{
            [this] { return now; }, "here", folder / "cache",
            [this](std::string_view, std::string_view, core::TextEncoding) { return englishSide; }};
        presenter = std::make_unique<ReviewPresenter>(owner, std::move(parts), settings);
        presenter->open(deck, deckPath(), core::TextEncoding::Utf8);
        finishJob();
        return *presenter;
    }
    // Runs the reading the window would run off its thread.
    void finishJob() {
        if (std::optional<OpeningJob> job = presenter->takeJob())
            presenter->opened(job->serial, job->run());
    }
    std::vector<std::string> dueQuestions() {
        std::vector<std::string> questions;
        for (; presenter->view().questionShown;
             presenter->showAnswer(), presenter->grade(Grade::Good, 0))
            questions.push_back(presenter->view().question.str());
        return questions;
    }

    EnglishSide englishSide = EnglishSide::Answer;
    std::unique_ptr<ReviewPresenter> presenter;
};

TEST_F(ReviewPresenterTest, ShowsTheQuestionThenTheAnswerAndWhatToReadAloud) {
    const ReviewView& view = opened().view();
    EXPECT_EQ(view.counts, "今 復習するカード: 2 枚　　今日済ませた復習: 0 回");
    EXPECT_TRUE(view.questionShown);
    EXPECT_EQ(view.question, "猫");
    EXPECT_FALSE(view.answerShown);
    EXPECT_TRUE(view.canShowAnswer);
    EXPECT_FALSE(view.canGrade);
    EXPECT_FALSE(view.answerLineShown);
    EXPECT_EQ(view.showAnswerCaption, "答えを見る (Space)");
    EXPECT_TRUE(view.englishInView.empty()); // the English answer is not given away

    const std::uint64_t card = view.cardSerial;
    presenter->showAnswer();
    EXPECT_EQ(view.answer, "cat");
    EXPECT_EQ(view.explanation, "ねこ");
    EXPECT_TRUE(view.gradesShown);
    EXPECT_EQ(view.englishInView, "cat");
    EXPECT_EQ(view.cardSerial, card);

    presenter->grade(Grade::Good, 100);
    EXPECT_EQ(view.question, "狐");
    EXPECT_GT(view.cardSerial, card);
    EXPECT_EQ(view.counts, "今 復習するカード: 1 枚　　今日済ませた復習: 1 回");
}

TEST_F(ReviewPresenterTest, SaysItIsReadingUntilTheLatestReadingComesIn) {
    ReviewPresenterParts parts{[this] { return now; }, "here", folder / "cache", {}};
    presenter = std::make_unique<ReviewPresenter>(owner, std::move(parts), ReviewSettings{});
    presenter->open(deck, deckPath(), core::TextEncoding::Utf8);
    const ReviewView& view = presenter->view();
    EXPECT_TRUE(view.loading);
    EXPECT_EQ(view.message, "復習の履歴を読んでいます…");
    EXPECT_FALSE(view.questionShown);
    EXPECT_FALSE(view.canShowAnswer);

    // The deck changed while the first reading ran: only the second one's result shows.
    std::optional<OpeningJob> first = presenter->takeJob();
    ASSERT_TRUE(first);
    deck.move(3, 3, 12); // the unlearned card learned, by another hand
    deck.put(1, "0");
    presenter->reload();
    std::optional<OpeningJob> second = presenter->takeJob();
    ASSERT_TRUE(second);
    EXPECT_FALSE(presenter->takeJob());
    EXPECT_FALSE(presenter->opened(first->serial, first->run()));
    EXPECT_TRUE(view.loading);
    EXPECT_TRUE(presenter->opened(second->serial, second->run()));
    EXPECT_FALSE(view.loading);
    EXPECT_EQ(view.question, "猫");

    // Its history unreadable: said so, and the error raised for the window's box.
    presenter->reload();
    std::optional<OpeningJob> failing = presenter->takeJob();
    OpenedSchedule failed;
    failed.error = std::make_exception_ptr(std::runtime_error("unreadable"));
    EXPECT_THROW(presenter->opened(failing->serial, std::move(failed)), std::runtime_error);
    EXPECT_FALSE(view.loading);
    EXPECT_EQ(view.message, "復習の記録を読めませんでした。");
}

// The drill's 記憶完了 with the review open: the counts follow at once, as a fresh open gives them,
// and the card on show stays.
TEST_F(ReviewPresenterTest, AFirstRecallCountsAsAFreshOpenWouldCountIt) {
    opened();
    presenter->showAnswer();
    deck.move(3, 3, 12);
    deck.put(1, "0");
    Review recall;
    recall.time = now;
    recall.card = identityOf("未習", "not yet");
    recall.grade = Grade::Good;
    recall.id = ++lastId;
    appendHistoryLine(historyFileOf(deckPath(), "here"), formatLine(recall));
    presenter->firstRecall(0, now);
    EXPECT_FALSE(presenter->takeJob());
    const ReviewView kept = presenter->view();
    EXPECT_EQ(kept.question, "猫");
    EXPECT_TRUE(kept.answerShown);
    EXPECT_EQ(kept.counts, "今 復習するカード: 2 枚　　今日済ませた復習: 1 回");

    EXPECT_EQ(opened().view().counts, kept.counts);
    // A recall the schedule cannot follow (no unlearned card left by it) reads afresh.
    presenter->firstRecall(0, now);
    EXPECT_TRUE(presenter->view().loading);
    EXPECT_TRUE(presenter->takeJob());
}

TEST_F(ReviewPresenterTest, SaysWhyNoCardShows) {
    now = at("2026-01-02T21:00:00+09:00");
    const ReviewView& view = opened().view();
    EXPECT_FALSE(view.questionShown);
    EXPECT_TRUE(view.messageShown);
    EXPECT_EQ(
        view.message,
        "今 復習するカードはありません。次のカードは 2026年1月3日 4:00 に復習の時期になります。");

    presenter->open(deck, {}, core::TextEncoding::Utf8);
    EXPECT_NE(view.message.find("まだファイルに保存されていない"), std::string::npos);
    EXPECT_TRUE(view.counts.empty());

    // No deck read yet: what is wanted is a deck, not a save.
    core::LineList none;
    presenter->open(none, {}, core::TextEncoding::Utf8);
    EXPECT_EQ(view.message.find("保存"), std::string::npos) << view.message;
    EXPECT_NE(view.message.find("「読込」（Ctrl+L）"), std::string::npos) << view.message;
    EXPECT_FALSE(view.questionShown);
}

TEST_F(ReviewPresenterTest, EachHistoryProblemIsASentenceOfItsOwn) {
    // A line no reader understands in each of two computers' files: a problem each.
    appendHistoryLine(historyFileOf(deckPath(), "other"), "garbage one");
    appendHistoryLine(historyFileOf(deckPath(), "third"), "garbage two");
    const ReviewView& view = opened().view();
    ASSERT_EQ(view.problems.size(), std::size_t(2));
    EXPECT_NE(view.problems[0].find("reviews-other"), std::string::npos) << view.problems[0];
    EXPECT_NE(view.problems[1].find("reviews-third"), std::string::npos) << view.problems[1];
    const std::uint64_t read = view.problemsSerial;
    presenter->showAnswer();
    presenter->grade(Grade::Good, 0);
    EXPECT_EQ(view.problemsSerial, read); // said once for each history read, not at each grade
}

TEST_F(ReviewPresenterTest, AChangedRetentionTakesTheDueCardsAfresh) {
    opened();
    presenter->setDesiredRetention(0.97);
    finishJob();
    EXPECT_EQ(presenter->settings().desiredRetention, 0.97);
    EXPECT_EQ(dueQuestions(), (std::vector<std::string>{"猫", "狐", "犬"}));

    opened();
    presenter->setDesiredRetention(0.70);
    finishJob();
    EXPECT_EQ(dueQuestions(), (std::vector<std::string>{}));
    EXPECT_THROW(presenter->setDesiredRetention(0.98), RetentionError);
    EXPECT_EQ(presenter->view().desiredRetention, 0.70);
}

TEST_F(ReviewPresenterTest, ATypedAnswerIsComparedAndTheSuggestedGradeTaken) {
    ReviewSettings settings;
    settings.typedAnswers = true;
    const ReviewView& view = opened(settings).view();
    EXPECT_TRUE(view.answerLineShown);
    EXPECT_TRUE(view.canSubmitTyped);
    EXPECT_EQ(view.showAnswerCaption, "答え合わせ (Enter)");
    presenter->takeSuggestedGrade(0); // nothing compared yet: no grade
    EXPECT_EQ(ownHistory(), "<missing>");

    presenter->submitTyped("Cats");
    EXPECT_FALSE(view.answerLineShown);
    EXPECT_TRUE(view.comparisonShown);
    EXPECT_TRUE(view.answerShown);
    ASSERT_EQ(view.comparison.size(), std::size_t(1));
    EXPECT_EQ(view.comparison[0].mark, WordMark::Wrong);
    EXPECT_EQ(view.suggestedGrade, Grade::Hard);
    EXPECT_EQ(view.comparisonSummary,
              "違う語 1　抜けた語 0　余分な語 0　おすすめの評価: 難しい (Enter)");
    presenter->takeSuggestedGrade(1500);
    EXPECT_NE(ownHistory().find("\thard\t1500\t"), std::string::npos);
    EXPECT_NE(ownHistory().find("\twrong=1\n"), std::string::npos);

    // The learner's own grade overrides the suggestion; the count of wrong words stays.
    presenter->submitTyped("fox");
    EXPECT_EQ(view.suggestedGrade, Grade::Good);
    presenter->grade(Grade::Easy, 900);
    EXPECT_NE(ownHistory().find("\teasy\t900\t"), std::string::npos);
    EXPECT_NE(ownHistory().find("\twrong=0\n"), std::string::npos);
}

TEST_F(ReviewPresenterTest, TheComparisonIsToldInWordsWithTheLearnersSpacing) {
    ReviewSettings settings;
    settings.typedAnswers = true;
    const ReviewView& view = opened(settings).view();
    presenter->submitTyped("cta  now");
    EXPECT_EQ(view.comparisonInWords, "cta（違う語、正しくは「cat」）  now（余分な語）");
    presenter->grade(Grade::Again, 0);
    EXPECT_TRUE(view.comparisonInWords.empty()); // gone with the card
}

TEST_F(ReviewPresenterTest, AJapaneseAnswerIsComparedByCharacter) {
    englishSide = EnglishSide::Question;
    ReviewSettings settings;
    settings.typedAnswers = true;
    const ReviewView& view = opened(settings).view();
    EXPECT_EQ(view.englishInView, "猫"); // as the test of Englishness says
    presenter->submitTyped("ca t");
    EXPECT_EQ(view.comparison.size(), std::size_t(3));
    EXPECT_EQ(view.suggestedGrade, Grade::Good);
    EXPECT_EQ(view.comparisonSummary.rfind("すべて正しく書けました。", 0), 0u);
}

// The problems on show as one text, to look for a sentence among them.
std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems)
        text += problem + "\n";
    return text;
}

// What the settings file and the history's writing have to say reaches the status bar once: the
// settings with the first history read, the learner's own folder at the first grade kept there.
TEST_F(ReviewPresenterTest, SettingsAndHistoryWritingAreToldOnce) {
    ReviewSettings settings;
    settings.problems = {
        "設定のファイル review.conf の 2 行目: 「colour」という設定はないので読みません"};
    ReviewPresenter& shown = opened(settings);
    EXPECT_NE(joined(shown.view().problems).find("「colour」"), std::string::npos);

    const testing_support::EnvironmentVariable dataHome("XDG_DATA_HOME",
                                                        (folder / "data").string());
    std::filesystem::rename(historyFolderOf(deckPath()), folder / "aside");
    testing_support::writeFile(historyFolderOf(deckPath()), ""); // the deck's folder takes none
    const auto seen = [&] { return shown.view().problemsSerial; };
    std::uint64_t serial = seen();
    shown.showAnswer();
    shown.grade(Grade::Good, 0);
    EXPECT_NE(seen(), serial);
    EXPECT_NE(joined(shown.view().problems).find("に置きます"), std::string::npos);
    serial = seen();
    shown.showAnswer();
    shown.grade(Grade::Good, 0);
    EXPECT_EQ(seen(), serial);

    shown.open(deck, deckPath(), core::TextEncoding::Utf8);
    finishJob();
    EXPECT_EQ(joined(shown.view().problems).find("「colour」"), std::string::npos);
    EXPECT_NE(joined(shown.view().problems).find("に置いています"), std::string::npos);
}

} // namespace
