#pragma once

#include "core/SharedDeck.h"
#include "review/ReviewSession.h"
#include "ui/common/Speaker.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <filesystem>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QPushButton;
class QWidget;

namespace ui {

class ErrorBox;

// What tests may put in place of the clock, this computer's name, the schedule's cache and the
// speech engine.
struct ReviewWindowSeams {
    review::ReviewSession::Clock clock;
    std::string computer;
    std::filesystem::path cacheFolder;
    SpeakerFactory speaker;
};

// The review of the learned cards due now, on the deck every window shares: the question, then
// the answer and explanation, then the four grades. It holds widgets and no review state: each
// command goes to the session (review::ReviewSession) and the window then shows the session.
class ReviewWindow : public QMainWindow {
    Q_OBJECT
public:
    ReviewWindow(ErrorBox& errorBox, std::shared_ptr<core::SharedDeck> deck,
                 ReviewWindowSeams seams = {});
    ~ReviewWindow() override;

    void showAnswer();
    void grade(review::Grade grade);
    // Reads aloud the English side of the card, once it is on screen.
    void readAloud();

private:
    // Tells the other windows that a forgotten card moved back among the unlearned ones.
    class DeckOwner : public review::ReviewSessionOwner {
    public:
        DeckOwner(core::SharedDeck& deck, core::SharedDeck::Writer writer)
            : deck_(deck)
            , writer_(writer) {}
        void deckChanged() override { deck_.edited(writer_); }

    private:
        core::SharedDeck& deck_;
        core::SharedDeck::Writer writer_;
    };

    void createWidgets();
    void createActions();
    void openSession();
    void deckChanged(core::SharedDeck::Change change, core::SharedDeck::Writer by);
    void render();
    void renderEmpty();
    QString shown(std::string_view bytes) const;
    Speaker* speaker();

    ErrorBox& errorBox_;
    std::shared_ptr<core::SharedDeck> deck_;
    ReviewWindowSeams seams_;
    DeckOwner owner_;
    std::unique_ptr<review::ReviewSession> session_;
    core::SharedDeck::Subscription deckSubscription_;
    // From the question shown to the grade: the time taken to answer.
    QElapsedTimer answerTimer_;
    bool questionTimed_ = false;
    std::unique_ptr<Speaker> speaker_;
    bool speakerMade_ = false;

    QLabel* countsLabel_ = nullptr;
    QLabel* questionLabel_ = nullptr;
    QLabel* answerLabel_ = nullptr;
    QLabel* explanationLabel_ = nullptr;
    QLabel* messageLabel_ = nullptr;
    QPushButton* showAnswerButton_ = nullptr;
    QWidget* gradeButtons_ = nullptr;
    QAction* showAnswerAction_ = nullptr;
};

} // namespace ui
