#include "ReviewPresenter.h"

#include "ComparisonInWords.h"
#include "ScheduleCache.h"
#include "core/Errors.h"

#include <ctime>
#include <utility>

namespace review {
namespace {

// More than the words compared ever take (kMostComparedWords), so a card's answer of megabytes
// is not decoded whole to be compared.
constexpr std::size_t kComparedAnswerBytes = 16 * 1024;

std::string gradeCaption(Grade grade) {
    switch (grade) {
    case Grade::Again:
        return "もう一度";
    case Grade::Hard:
        return "難しい";
    case Grade::Good:
        return "正解";
    case Grade::Easy:
        return "簡単";
    }
    return {};
}

// As the calendar reads in this computer's time zone: 2026年1月5日 9:05.
std::string dateTimeText(Seconds time) {
    const std::time_t seconds = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    const std::string minutes = std::to_string(local.tm_min);
    return std::to_string(local.tm_year + 1900) + "年" + std::to_string(local.tm_mon + 1) + "月" +
           std::to_string(local.tm_mday) + "日 " + std::to_string(local.tm_hour) + ":" +
           (local.tm_min < 10 ? "0" + minutes : minutes);
}

std::string summaryOf(const AnswerComparison& comparison, bool byCharacter) {
    int wrong = 0;
    int missing = 0;
    int extra = 0;
    for (const ComparedWord& word : comparison.words) {
        wrong += word.mark == WordMark::Wrong ? 1 : 0;
        missing += word.mark == WordMark::Missing ? 1 : 0;
        extra += word.mark == WordMark::Extra ? 1 : 0;
    }
    const std::string unit = byCharacter ? "字" : "語";
    std::string summary = comparison.errors == 0
                              ? std::string("すべて正しく書けました。")
                              : "違う" + unit + " " + std::to_string(wrong) + "　抜けた" + unit +
                                    " " + std::to_string(missing) + "　余分な" + unit + " " +
                                    std::to_string(extra);
    if (comparison.shortened)
        summary += "（長すぎるため、初めの " + std::to_string(kMostComparedWords) + " " + unit +
                   "だけを比べました）";
    return summary + "　おすすめの評価: " + gradeCaption(suggestedGrade(comparison)) + " (Enter)";
}

} // namespace

ReviewPresenter::ReviewPresenter(ReviewSessionOwner& owner, ReviewPresenterParts parts,
                                 const ReviewSettings& settings)
    : owner_(owner)
    , parts_(std::move(parts))
    , settings_(settings) {
    render();
}

ReviewPresenter::~ReviewPresenter() = default;

void ReviewPresenter::open(const core::LineList& deck, const std::filesystem::path& deckPath,
                           core::TextEncoding encoding) {
    session_.reset();
    job_.reset();
    encoding_ = encoding;
    deckSaved_ = !deckPath.empty();
    // Before any deck is read the drill holds no lines at all; a new deck has its header.
    deckLoaded_ = deckSaved_ || deck.count() > 0;
    deck_ = deckSaved_ ? &deck : nullptr;
    deckPath_ = deckPath;
    newQuestion();
    view_.problems.clear();
    ++view_.problemsSerial;
    // The settings file's problems once, with the first history read.
    for (std::string& problem : std::exchange(settings_.problems, {}))
        view_.problems.push_back(std::move(problem));
    if (deck_)
        startOpening();
    render();
}

void ReviewPresenter::startOpening() {
    session_.reset();
    failed_ = false;
    newQuestion();
    // A copy of the lines (entries only: the bytes stay shared), so the deck may change while
    // the job reads; such a change starts another job, and this one's result goes unused.
    job_ = OpeningJob{
        ++openingSerial_, [lines = *deck_, path = deckPath_, cacheFolder = parts_.cacheFolder,
                           retention = settings_.desiredRetention] {
            OpenedSchedule result;
            try {
                // Read with the history at every opening: another computer may have chosen
                // other parameters since.
                result.parameters = loadParameters(historyFolderOf(path));
                result.schedule.emplace(
                    openSchedule(lines, path, Fsrs(retention, result.parameters.chosen.parameters),
                                 cacheFolder));
            } catch (...) {
                result.error = std::current_exception();
            }
            return result;
        }};
}

bool ReviewPresenter::opened(std::uint64_t serial, OpenedSchedule result) {
    if (serial != openingSerial_ || !loading())
        return false;
    if (result.error) {
        failed_ = true;
        render();
        std::rethrow_exception(result.error);
    }
    parameters_ = result.parameters.chosen;
    session_ = std::make_unique<ReviewSession>(
        *deck_, deckPath_, owner_, parts_.clock, parts_.computer, parts_.cacheFolder,
        Fsrs(settings_.desiredRetention, parameters_.parameters), std::move(*result.schedule));
    for (const std::string& problem : result.parameters.problems)
        view_.problems.push_back(problem);
    for (const std::string& problem : session_->problems())
        view_.problems.push_back(problem);
    ++view_.problemsSerial;
    render();
    return true;
}

void ReviewPresenter::reload() {
    if (!deck_)
        return;
    startOpening();
    render();
}

void ReviewPresenter::firstRecall(std::int32_t from, Seconds time) {
    if (!deck_)
        return;
    if (!session_) {
        startOpening();
        render();
        return;
    }
    try {
        session_->firstRecall(from, time);
    } catch (const core::EStringListError&) {
        // The schedule and the deck no longer agree on which cards are unlearned.
        startOpening();
    }
    render();
}

void ReviewPresenter::showAnswer() {
    if (!session_)
        return;
    session_->showAnswer();
    render();
}

void ReviewPresenter::submitTyped(std::string_view typed) {
    if (!session_ || !session_->hasCard() || session_->answerShown())
        return;
    const core::Text question = session_->question();
    const core::Text answer = session_->answer();
    ComparisonRules rules;
    // A Japanese answer (after the deck's sides were swapped) is written without blanks.
    rules.byCharacter = !parts_.englishSide ||
                        parts_.englishSide({}, answer.view(), encoding_) != EnglishSide::Answer;
    rules.strict = settings_.strictComparison;
    const std::string expected = core::decodeToUtf8(
        core::prefixOfWholeCharacters(answer.view(), encoding_, kComparedAnswerBytes), encoding_);
    comparison_ = compareAnswer(typed, expected, rules);
    view_.comparedByCharacter = rules.byCharacter;
    view_.comparisonSummary = summaryOf(*comparison_, rules.byCharacter);
    session_->showAnswer();
    render();
}

void ReviewPresenter::grade(Grade grade, std::uint32_t answerMilliseconds) {
    if (!session_ || !session_->hasCard() || !session_->answerShown())
        return;
    std::optional<int> wrongWords;
    if (comparison_)
        wrongWords = comparison_->errors;
    try {
        session_->grade(grade, answerMilliseconds, wrongWords);
    } catch (...) {
        render();
        throw;
    }
    for (std::string& note : session_->takeHistoryNotes()) {
        view_.problems.push_back(std::move(note));
        ++view_.problemsSerial;
    }
    newQuestion();
    render();
}

void ReviewPresenter::takeSuggestedGrade(std::uint32_t answerMilliseconds) {
    if (comparison_)
        grade(suggestedGrade(*comparison_), answerMilliseconds);
}

void ReviewPresenter::setDesiredRetention(double desiredRetention) {
    const Fsrs checked(desiredRetention);
    settings_.desiredRetention = checked.desiredRetention();
    // Every due day moves: the schedule is opened afresh, off the window's thread.
    if (deck_)
        startOpening();
    render();
}

void ReviewPresenter::setTypedAnswers(bool on) {
    settings_.typedAnswers = on;
    render();
}

void ReviewPresenter::setStrictComparison(bool on) {
    settings_.strictComparison = on;
    render();
}

void ReviewPresenter::newQuestion() {
    comparison_.reset();
    ++view_.cardSerial;
}

void ReviewPresenter::render() {
    view_.desiredRetention = settings_.desiredRetention;
    view_.typedAnswers = settings_.typedAnswers;
    view_.strictComparison = settings_.strictComparison;
    view_.encoding = encoding_;
    view_.loading = loading();

    const bool card = session_ && session_->hasCard();
    const bool answer = card && session_->answerShown();
    // The typed mode applies to a question not yet answered; switching it mid-card shows the
    // line at once.
    const bool typing = card && !answer && settings_.typedAnswers;
    view_.questionShown = card;
    view_.answerShown = answer;
    view_.answerLineShown = typing;
    view_.comparisonShown = answer && comparison_.has_value();
    view_.showAnswerButtonShown = card && !answer;
    view_.showAnswerCaption = typing ? "答え合わせ (Enter)" : "答えを見る (Space)";
    view_.gradesShown = answer;
    view_.messageShown = !card;
    view_.canShowAnswer = card && !answer;
    view_.canSubmitTyped = typing;
    view_.canGrade = answer;
    view_.suggestedGrade.reset();
    view_.comparison.clear();
    view_.comparisonInWords.clear();
    if (view_.comparisonShown) {
        view_.comparison = comparison_->words;
        view_.comparisonInWords = comparisonInWords(comparison_->words, view_.comparedByCharacter);
        view_.suggestedGrade = suggestedGrade(*comparison_);
    }
    view_.englishInView = {};

    if (!session_) {
        view_.counts.clear();
        if (!deckLoaded_)
            view_.message = "デッキが読み込まれていません。ドリルの画面の「読込」（Ctrl+L）で"
                            "デッキのファイルを読み込むと、記憶完了にしたカードをここで復習"
                            "できます。";
        else if (!deckSaved_)
            view_.message = "このデッキはまだファイルに保存されていないので、復習の記録が"
                            "ありません。保存すると、記憶完了にしたカードをここで復習"
                            "できます。";
        else if (loading())
            view_.message = "復習の履歴を読んでいます…";
        else
            view_.message = "復習の記録を読めませんでした。";
        view_.question = view_.answer = view_.explanation = {};
        return;
    }
    view_.counts = "今 復習するカード: " + std::to_string(session_->dueCount()) +
                   " 枚　　今日済ませた復習: " + std::to_string(session_->doneToday()) + " 回";
    if (card)
        renderCard();
    else
        renderEmpty();
}

void ReviewPresenter::renderCard() {
    view_.question = session_->question();
    view_.answer = view_.answerShown ? session_->answer() : core::Text();
    view_.explanation = view_.answerShown ? session_->explanation() : core::Text();
    view_.message.clear();
    if (!parts_.englishSide)
        return;
    const core::Text answer = session_->answer();
    const EnglishSide side = parts_.englishSide(view_.question.view(), answer.view(), encoding_);
    // An answer not yet shown is not given away.
    if (side == EnglishSide::Question)
        view_.englishInView = view_.question;
    else if (side == EnglishSide::Answer && view_.answerShown)
        view_.englishInView = answer;
}

void ReviewPresenter::renderEmpty() {
    view_.question = view_.answer = view_.explanation = {};
    const std::optional<Seconds> next = session_->nextDue();
    view_.message = next ? "今 復習するカードはありません。次のカードは " + dateTimeText(*next) +
                               " に復習の時期になります。"
                         : "復習するカードはまだありません。ドリルで記憶完了にしたカードが、"
                           "忘れかける頃にここに出ます。";
}

} // namespace review
