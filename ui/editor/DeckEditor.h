#pragma once

#include "DeckEditorDialogs.h"
#include "core/SharedDeck.h"
#include "deck/Cell.h"
#include "deck/EditorSession.h"

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QSpinBox;
class QTableView;
class QWidget;

namespace ui {

class DeckBoundaryDelegate;
class DeckTableModel;
class ErrorBox;

// The deck editor window: header fields above a table of the cards, with the unlearned
// boundary drawn in it, a find bar and the deck check's list. It holds widgets and no deck
// state: each command hands the session (deck::EditorSession) what the user did and then copies
// the session's view onto the widgets; the table reads the cells from the session's document.
class DeckEditor : public QMainWindow {
    Q_OBJECT
public:
    // dialogs may be null (the editor then asks with Qt's dialogs). The editor works on the
    // shared deck given, or on a new deck of its own.
    DeckEditor(ErrorBox& errorBox, deck::EditorDialogs* dialogs,
               std::shared_ptr<core::SharedDeck> deck = nullptr);
    ~DeckEditor() override;

    const deck::Document& document() const noexcept { return session_->document(); }
    const deck::EditorSession& session() const noexcept { return *session_; }

    void newDeck();
    void openDeck();
    // False when the deck was not written (cancelled, or it failed and the user was told).
    bool saveDeck();
    bool saveDeckAs();
    void importCards();
    void exportCards();
    void undo();
    void redo();
    void addCard();
    void insertCard();
    void deleteCards();
    void moveCardUp();
    void moveCardDown();
    void moveToLearned();
    void moveToUnlearned();
    void showFindBar();
    void findNext();
    void findPrevious();
    void checkDeck();
    // A merge with a conflict copy, as one edit of the deck (deck::EditorSession::takeMerge).
    void takeMerge(const core::LineList& merged, std::string description);
    // Asks about unsaved changes before the deck is set aside; false when the user stays.
    bool maySetDeckAside();
    // Told whether the deck lives on in another window when this one closes: closing then asks
    // nothing, since nothing is lost (the window that stays asks before the deck goes).
    void setDeckLivesOn(std::function<bool()> deckLivesOn);
    // Told of every card whose question or answer an edit here changes.
    void setCardTextObserver(deck::CardTextObserver* observer) {
        session_->setCardTextObserver(observer);
    }
    // Closes once the question about unsaved changes has been answered elsewhere.
    void closeWithoutQuestion();

    // The row and column the user works on; (-1, -1) without one.
    deck::Cell currentCell() const;
    void setCurrentCell(deck::Cell cell);

signals:
    // The window closed, after any question about unsaved edits.
    void closed();
    // 競合コピーを統合: the windows' owner finds the copy and opens the merge.
    void mergeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createWidgets();
    void connectCommands();

    // Takes what an open cell editor or header field holds into the deck first, runs the
    // command, shows the session's view as it left it, and reports an error it did not expect.
    template <typename Command> void runCommand(Command command);
    void commitPendingInput();
    void render();
    void renderTable(const deck::EditorView& view);
    void renderProblems(const deck::EditorView& view);
    void applyFocus(const deck::TableFocus& focus);
    void enterCellText(int row, int column, const QString& text);
    void takeTitle();
    void takeFontSize(int size);
    void find(deck::FindDirection direction);
    void goToProblem(QListWidgetItem* item);
    std::vector<std::int32_t> selectedRows() const;

    ErrorBox& errorBox_;
    std::unique_ptr<QtDeckEditorDialogs> ownDialogs_;
    std::unique_ptr<deck::EditorSession> session_;
    // The view's counters as of the last render; nothing before the first.
    struct Shown {
        std::uint64_t deckGeneration;
        std::uint64_t linesRevision;
        std::uint64_t focusSerial;
        std::uint64_t statusSerial;
        std::uint64_t problemsSerial;
    };
    std::optional<Shown> shown_;
    std::function<bool()> deckLivesOn_;
    bool closingAnswered_ = false;
    core::SharedDeck::Subscription deckSubscription_;

    QLineEdit* titleField_ = nullptr;
    QSpinBox* fontSizeField_ = nullptr;
    QLabel* countsLabel_ = nullptr;
    QTableView* table_ = nullptr;
    DeckTableModel* model_ = nullptr;
    DeckBoundaryDelegate* delegate_ = nullptr;
    QWidget* findBar_ = nullptr;
    QLineEdit* findField_ = nullptr;
    QWidget* problemsPanel_ = nullptr;
    QLabel* problemsTitle_ = nullptr;
    QListWidget* problemsList_ = nullptr;

    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* cardMenu_ = nullptr;
    QMenu* findMenu_ = nullptr;
    QAction* newAction_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* importAction_ = nullptr;
    QAction* exportAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QAction* addAction_ = nullptr;
    QAction* insertAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
    QAction* upAction_ = nullptr;
    QAction* downAction_ = nullptr;
    QAction* learnedAction_ = nullptr;
    QAction* unlearnedAction_ = nullptr;
    QAction* findAction_ = nullptr;
    QAction* findNextAction_ = nullptr;
    QAction* findPreviousAction_ = nullptr;
    QAction* checkAction_ = nullptr;
    QAction* mergeAction_ = nullptr;
};

} // namespace ui
