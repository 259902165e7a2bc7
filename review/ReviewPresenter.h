#pragma once

#include "ParameterStore.h"
#include "ReviewSession.h"
#include "ReviewSettings.h"
#include "ReviewView.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace review {

enum class EnglishSide { Question, Answer, Neither };
// Which side of a card is the English one, by the deck's bytes; handed in by whoever knows the
// script of a text (the drill does).
using EnglishSideOf = std::function<EnglishSide(std::string_view question, std::string_view answer,
                                                core::TextEncoding encoding)>;

// What the presenter takes besides the deck: the session's clock, computer and cache folder, and
// the test of Englishness.
struct ReviewPresenterParts {
    ReviewSession::Clock clock;
    std::string computer;
    std::filesystem::path cacheFolder;
    EnglishSideOf englishSide;
};

// The schedule opened for a deck, or the error that stopped it: what an opening job hands back.
struct OpenedSchedule {
    // The memory model in force in the deck's history folder, the schedule opened with it.
    ParametersInForce parameters;
    std::optional<Schedule> schedule;
    std::exception_ptr error;
};

// The reading of a deck's history, which may take seconds, to be run off the window's thread:
// it holds its own copy of the deck's lines and everything else it reads. Its serial names the
// opening it belongs to, so that a result for a deck changed meanwhile is thrown away.
struct OpeningJob {
    std::uint64_t serial = 0;
    std::function<OpenedSchedule()> run;
};

// The review window's decisions without a widget: it runs a review session on the deck, lets
// the answer be typed and compares it, and records in a ReviewView what the window shows.
class ReviewPresenter {
public:
    ReviewPresenter(ReviewSessionOwner& owner, ReviewPresenterParts parts,
                    const ReviewSettings& settings);
    ~ReviewPresenter();

    // A review of the deck at deckPath (empty for a deck not yet saved, which has no history, or
    // for no deck at all, which has no lines). A saved deck's history is read by the job
    // takeJob() then gives, the view saying so meanwhile; opened() takes its result.
    void open(const core::LineList& deck, const std::filesystem::path& deckPath,
              core::TextEncoding encoding);
    // The deck was changed by another hand in a way the schedule cannot follow: it is opened
    // afresh (a job again).
    void reload();
    // The drill's 記憶完了 moved the unlearned card at from to the end and wrote its first review
    // at time: the schedule and the counts follow at once. While the history is still being read
    // the job is started afresh instead, as its copy of the deck is out of date.
    void firstRecall(std::int32_t from, Seconds time);

    // The job of the latest opening, once, for the window to run off its thread.
    std::optional<OpeningJob> takeJob() { return std::exchange(job_, std::nullopt); }
    // A job's result. One for an opening since replaced is thrown away (false). The history's
    // errors are raised, the view saying so.
    bool opened(std::uint64_t serial, OpenedSchedule result);
    bool loading() const noexcept { return deck_ != nullptr && !session_ && !failed_; }

    void showAnswer();
    // Compares the typed answer (UTF-8) with the card's and shows the answer and the grades.
    void submitTyped(std::string_view typed);
    void grade(Grade grade, std::uint32_t answerMilliseconds);
    // The last grade taken, once, for the other windows to follow.
    std::optional<GradedCard> takeGraded() {
        return session_ ? session_->takeGraded() : std::nullopt;
    }
    // The grade the comparison suggests, once there is one.
    void takeSuggestedGrade(std::uint32_t answerMilliseconds);

    // Raises RetentionError outside 0.70 to 0.97, nothing changed.
    void setDesiredRetention(double desiredRetention);
    void setTypedAnswers(bool on);
    void setStrictComparison(bool on);
    const ReviewSettings& settings() const noexcept { return settings_; }
    // The parameters the schedule on show was opened with (the defaults before any).
    const ChosenParameters& parameters() const noexcept { return parameters_; }

    const ReviewView& view() const noexcept { return view_; }

private:
    void render();
    void renderCard();
    void renderEmpty();
    void newQuestion();
    void startOpening();

    ReviewSessionOwner& owner_;
    ReviewPresenterParts parts_;
    ReviewSettings settings_;
    ChosenParameters parameters_;
    std::unique_ptr<ReviewSession> session_;
    // The deck being reviewed while it has a file; the history is read for it.
    const core::LineList* deck_ = nullptr;
    std::filesystem::path deckPath_;
    std::uint64_t openingSerial_ = 0;
    std::optional<OpeningJob> job_;
    bool failed_ = false;
    bool deckLoaded_ = false;
    bool deckSaved_ = false;
    core::TextEncoding encoding_ = core::TextEncoding::ShiftJis;
    std::optional<AnswerComparison> comparison_;
    ReviewView view_;
};

} // namespace review
