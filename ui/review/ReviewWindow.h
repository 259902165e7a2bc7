#pragma once

#include "OffThread.h"
#include "app/EditsToSettle.h"
#include "core/SharedDeck.h"
#include "review/ReviewPresenter.h"
#include "ui/common/BusyCursor.h"
#include "ui/common/Speaker.h"

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {

class ErrorBox;
class HistoryProblems;
class ReviewSpeech;

// What tests may put in place of the clock, this computer's name, the schedule's cache, the
// folder of the settings and the speech engine.
struct ReviewWindowSeams {
    review::ReviewSession::Clock clock;
    std::string computer;
    std::filesystem::path cacheFolder;
    std::filesystem::path settingsFolder;
    SpeakerFactory speaker;
};

// The review of the learned cards due now, on the deck every window shares: the question (with a
// line to type the answer in, when asked for), then the answer and explanation, then the four
// grades. It holds widgets and no review state: each command goes to the presenter
// (review::ReviewPresenter), and the window then copies what changed in its view.
class ReviewWindow : public QMainWindow {
    Q_OBJECT
public:
    ReviewWindow(ErrorBox& errorBox, std::shared_ptr<core::SharedDeck> deck,
                 ReviewWindowSeams seams = {});
    ~ReviewWindow() override;

    void showAnswer();
    // Compares what is typed in the answer line with the card's answer.
    void submitTyped();
    void grade(review::Grade grade);
    void takeSuggestedGrade();
    // Asks for the desired retention and schedules with it at once.
    void chooseRetention();
    // The memory model fitted to the history (ParameterDialog.h); a choice made there schedules
    // with it at once.
    void chooseParameters();

    // The drill's 記憶完了 of the card-th card, written to the history at time: told just after
    // the deck's change, which it explains, so the schedule follows it without a new reading.
    void firstRecallRecorded(std::int32_t card, review::Seconds time);
    // While the history is read off the window's thread.
    bool loading() const noexcept { return presenter_.loading(); }

signals:
    // A grade written to the history, just after the deck's change it made (if any).
    void graded(const review::GradedCard& graded);

private:
    // Tells the other windows that a forgotten card moved back among the unlearned ones.
    class DeckOwner : public review::ReviewSessionOwner {
    public:
        DeckOwner(core::SharedDeck& deck, core::SharedDeck::Writer writer)
            : deck_(deck)
            , writer_(writer) {}
        void editDeck(const std::function<void(core::LineList&)>& change) override {
            deck_.edit(writer_, change);
        }

    private:
        core::SharedDeck& deck_;
        core::SharedDeck::Writer writer_;
    };

    void createWidgets();
    void createActions();
    void createMenus();
    void openSession();
    void startJob();
    void settleEdits();
    void tellGraded();
    void deckChanged(core::SharedDeck::Change change, core::SharedDeck::Writer by);
    template <typename Command> void run(Command command);
    void changeSettings(const std::function<void()>& change);
    std::uint32_t answerMilliseconds() const;
    void copyView(const review::ReviewView& view);
    void showParts(const review::ReviewView& view);
    void showCard(const review::ReviewView& view);
    void showComparison(const review::ReviewView& view);
    QString shown(const core::Text& bytes, core::TextEncoding encoding) const;

    ErrorBox& errorBox_;
    std::shared_ptr<core::SharedDeck> deck_;
    ReviewWindowSeams seams_;
    DeckOwner owner_;
    review::ReviewPresenter presenter_;
    OffThread jobs_{*this};
    std::optional<BusyCursor> busy_;
    // Changes of the deck by other windows not yet followed: one that a first recall explains
    // is followed at once, any other opens the schedule afresh once the event loop comes round.
    app::EditsToSettle edits_;
    // What the widgets show, so each change is copied once.
    review::ReviewView onScreen_;
    bool firstShow_ = true;
    core::SharedDeck::Subscription deckSubscription_;
    // From the question shown to the grade: the time taken to answer.
    QElapsedTimer answerTimer_;
    std::unique_ptr<ReviewSpeech> speech_;
    HistoryProblems* problems_ = nullptr;

    QLabel* countsLabel_ = nullptr;
    QLabel* questionLabel_ = nullptr;
    QLineEdit* answerLine_ = nullptr;
    QLabel* comparisonLabel_ = nullptr;
    QLabel* comparisonLegendLabel_ = nullptr;
    QLabel* comparisonSummaryLabel_ = nullptr;
    QLabel* answerLabel_ = nullptr;
    QLabel* explanationLabel_ = nullptr;
    QLabel* messageLabel_ = nullptr;
    QPushButton* showAnswerButton_ = nullptr;
    QWidget* gradeButtons_ = nullptr;
    QAction* showAnswerAction_ = nullptr;
    QAction* takeSuggestedAction_ = nullptr;
    QList<QAction*> gradeActions_;
    QAction* typedAnswersItem_ = nullptr;
    QAction* strictComparisonItem_ = nullptr;
};

} // namespace ui
