#pragma once

#include "ReviewSession.h"
#include "ReviewSettings.h"
#include "ReviewView.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// The review window's decisions without a widget: it runs a review session on the deck, lets
// the answer be typed and compares it, and records in a ReviewView what the window shows.
class ReviewPresenter {
public:
    ReviewPresenter(ReviewSessionOwner& owner, ReviewPresenterParts parts,
                    const ReviewSettings& settings);
    ~ReviewPresenter();

    // A review of the deck at deckPath (empty for a deck not yet saved, which has no history, or
    // for no deck at all, which has no lines).
    // The session's errors (an unreadable history) are raised, the view saying so.
    void open(core::LineList& deck, const std::filesystem::path& deckPath,
              core::TextEncoding encoding);
    // The deck was changed by another hand: the due cards are taken afresh.
    void reload();

    void showAnswer();
    // Compares the typed answer (UTF-8) with the card's and shows the answer and the grades.
    void submitTyped(std::string_view typed);
    void grade(Grade grade, std::uint32_t answerMilliseconds);
    // The grade the comparison suggests, once there is one.
    void takeSuggestedGrade(std::uint32_t answerMilliseconds);

    // Raises RetentionError outside 0.70 to 0.97, nothing changed.
    void setDesiredRetention(double desiredRetention);
    void setTypedAnswers(bool on);
    void setStrictComparison(bool on);
    const ReviewSettings& settings() const noexcept { return settings_; }

    const ReviewView& view() const noexcept { return view_; }

private:
    void render();
    void renderCard();
    void renderEmpty();
    void newQuestion();

    ReviewSessionOwner& owner_;
    ReviewPresenterParts parts_;
    ReviewSettings settings_;
    std::unique_ptr<ReviewSession> session_;
    bool deckLoaded_ = false;
    bool deckSaved_ = false;
    core::TextEncoding encoding_ = core::TextEncoding::ShiftJis;
    std::optional<AnswerComparison> comparison_;
    ReviewView view_;
};

} // namespace review
