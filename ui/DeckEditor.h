#pragma once

#include "DeckEditorDialogs.h"
#include "DrillLink.h"
#include "deck/Cell.h"
#include "deck/Check.h"
#include "deck/Document.h"
#include "deck/Find.h"

#include <QMainWindow>
#include <filesystem>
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
// boundary drawn in it, and every command of the deck document (edits with undo, find, the
// deck check, import and export, open and save). The window holds no deck state of its own:
// each command forwards to the document and then shows it again. Questions in the middle of a
// command go through DeckEditorDialogs.
class DeckEditor : public QMainWindow {
    Q_OBJECT
public:
    // dialogs may be null (the editor then asks with Qt's dialogs); link may be null (no drill).
    DeckEditor(ErrorBox& errorBox, DeckEditorDialogs* dialogs, DrillLink* link);
    ~DeckEditor() override;

    // Starts from the drill's deck when there is one, else from a new deck.
    void startFromDrill();
    const deck::Document& document() const noexcept { return document_; }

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

    // The row and column the user works on; (-1, -1) without one.
    deck::Cell currentCell() const;
    void setCurrentCell(deck::Cell cell);

signals:
    // The window closed, after any question about unsaved edits.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createWidgets();
    void connectCommands();

    // Runs a command, shows the document as it left it, and reports an error it did not expect.
    template <typename Command> void runCommand(Command command);
    // Takes what an open cell editor or header field holds into the document first.
    void commitPendingInput();
    // Shows the document anew after it was replaced.
    void showNewDocument(deck::Document document);
    // After a save: the drill loads the file, unless that would drop changes of its own
    // that the user wants to keep.
    void handSavedDeckToDrill(const std::filesystem::path& path);
    // After an edit: the rows from firstRow on may have changed.
    void showEdit(int firstRow = 0);
    void refreshHeader();
    void refreshActions();
    void reportTextChange(const deck::TextChange& change);
    void enterCellText(int row, int column, const QString& text);
    void takeTitle();
    void takeFontSize(int size);
    void find(deck::FindDirection direction);
    std::vector<deck::Problem> currentProblems() const;
    void goToProblem(QListWidgetItem* item);
    std::vector<std::int32_t> selectedRows() const;
    void selectRows(const std::vector<std::int32_t>& rows);
    // Asks about unsaved edits; false when the user chose to stay (or a save failed).
    bool maySetDeckAside();
    bool saveTo(const std::filesystem::path& path);
    QString deckName() const;

    ErrorBox& errorBox_;
    std::unique_ptr<DeckEditorDialogs> ownDialogs_;
    DeckEditorDialogs& dialogs_;
    DrillLink* link_;
    deck::Document document_;
    // The drill's revision that the deck in the editor started from, or last gave the drill;
    // nothing while the editor's deck has no such tie to the drill's.
    std::optional<std::uint64_t> drillRevisionHeld_;
    // The document is the file at its path, as opened or saved, until it is edited.
    bool openedFromFile_ = false;
    // The folder of the deck last opened or saved, where a new deck's save starts.
    std::filesystem::path lastDeckFolder_;

    QLineEdit* titleField_ = nullptr;
    QSpinBox* fontSizeField_ = nullptr;
    QLabel* countsLabel_ = nullptr;
    QTableView* table_ = nullptr;
    DeckTableModel* model_ = nullptr;
    DeckBoundaryDelegate* delegate_ = nullptr;
    QWidget* findBar_ = nullptr;
    QLineEdit* findField_ = nullptr;
    QWidget* problemsPanel_ = nullptr;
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
};

} // namespace ui
