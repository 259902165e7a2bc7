#include "DeckEditor.h"

#include "DeckBoundaryDelegate.h"
#include "DeckTableModel.h"
#include "ui/common/BusyCursor.h"
#include "ui/common/CommandBoundary.h"
#include "ui/common/ErrorBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <algorithm>
#include <utility>

namespace ui {
namespace {

// The file line of a problem in the check list; its card's row is under Qt::UserRole.
constexpr int kProblemLineRole = Qt::UserRole + 1;
// How long a note in the status bar stays.
constexpr int kNoteMilliseconds = 10000;
// A command on more rows than this may take over a quarter second: the busy cursor shows.
constexpr std::size_t kBusyRows = 10'000;

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

DeckEditor::DeckEditor(ErrorBox& errorBox, deck::EditorDialogs* dialogs,
                       std::shared_ptr<core::SharedDeck> deck)
    : errorBox_(errorBox)
    , ownDialogs_(dialogs != nullptr ? nullptr : std::make_unique<QtDeckEditorDialogs>(*this)) {
    createActions();
    createMenus();
    createWidgets();
    connectCommands();
    session_ = std::make_unique<deck::EditorSession>(dialogs != nullptr ? *dialogs : *ownDialogs_,
                                                     std::move(deck));
    // Subscribed after the session, so the session has taken in another window's change by the
    // time the window shows it.
    deckSubscription_ = session_->document().sharedDeck()->subscribe(
        [this](core::SharedDeck::Change, core::SharedDeck::Writer by) {
            if (by != session_->document().writer())
                render();
        });
    render();
}

DeckEditor::~DeckEditor() {
    // Closing the window takes the focus from a field or a cell editor, whose signals would
    // otherwise reach commands after the session is gone.
    for (QObject* sender :
         std::initializer_list<QObject*>{titleField_, fontSizeField_, model_, delegate_})
        sender->blockSignals(true);
    model_->setDocument(nullptr);
}

void DeckEditor::setDeckLivesOn(std::function<bool()> deckLivesOn) {
    deckLivesOn_ = std::move(deckLivesOn);
}

template <typename Command> void DeckEditor::runCommand(Command command) {
    runCommandThenShow(
        errorBox_,
        [&] {
            commitPendingInput();
            command();
        },
        [this] { render(); });
}

void DeckEditor::takeMerge(const core::LineList& merged, std::string description) {
    // What is being typed here is not the deck's yet: committed now, the merge (made from the deck
    // as it was) would write over it; committed later, it is an edit after the merge.
    runCommandThenShow(
        errorBox_, [&] { session_->takeMerge(merged, std::move(description)); },
        [this] { render(); });
}

void DeckEditor::commitPendingInput() {
    delegate_->commitOpenEditor();
    if (titleField_->text() != fromUtf8(session_->view().title))
        session_->setTitle(titleField_->text().toStdString());
}

void DeckEditor::render() {
    const deck::EditorView& view = session_->view();
    renderTable(view);

    if (!titleField_->hasFocus() || titleField_->text() != fromUtf8(view.title)) {
        const QSignalBlocker blocker(titleField_);
        titleField_->setText(fromUtf8(view.title));
    }
    {
        const QSignalBlocker blocker(fontSizeField_);
        fontSizeField_->setValue(view.fontSize);
    }
    countsLabel_->setText(fromUtf8(view.counts));
    setWindowTitle(fromUtf8(view.windowTitle));
    setWindowModified(view.modified);
    undoAction_->setEnabled(view.canUndo);
    undoAction_->setText(fromUtf8(view.undoItem));
    redoAction_->setEnabled(view.canRedo);
    redoAction_->setText(fromUtf8(view.redoItem));
    for (QAction* action : {deleteAction_, upAction_, downAction_, learnedAction_, unlearnedAction_,
                            findNextAction_, findPreviousAction_})
        action->setEnabled(view.anyCard);

    if (!shown_ || shown_->focusSerial != view.focusSerial)
        applyFocus(view.focus);
    if (!shown_ || shown_->statusSerial != view.statusSerial) {
        if (view.statusCleared)
            statusBar()->clearMessage();
        else if (!view.status.empty())
            statusBar()->showMessage(fromUtf8(view.status), kNoteMilliseconds);
    }
    if (!shown_ || shown_->problemsSerial != view.problemsSerial)
        renderProblems(view);
    shown_ = Shown{view.deckGeneration, view.linesRevision, view.focusSerial, view.statusSerial,
                   view.problemsSerial};
}

void DeckEditor::renderTable(const deck::EditorView& view) {
    if (!shown_ || shown_->deckGeneration != view.deckGeneration) {
        // Other lines altogether: the table starts afresh, and a cell editor still open on the
        // old deck closes without writing into the new one.
        model_->setDocument(nullptr);
        model_->setDocument(&session_->document());
    } else if (shown_->linesRevision != view.linesRevision) {
        model_->documentChanged(view.changedFromRow);
    }
}

void DeckEditor::renderProblems(const deck::EditorView& view) {
    problemsList_->clear();
    problemsTitle_->setText(
        view.problemsStale
            ? QString::fromUtf8(
                  "デッキの点検結果（その後デッキが変わりました。Ctrl+K で点検し直せます）")
            : QString::fromUtf8("デッキの点検結果（クリックでそのカードへ）"));
    for (const deck::Problem& problem : view.problems) {
        auto* item = new QListWidgetItem(
            QString::fromUtf8("%1 行目: %2").arg(problem.line).arg(fromUtf8(problem.message)),
            problemsList_);
        if (problem.row)
            item->setData(Qt::UserRole, *problem.row);
        item->setData(kProblemLineRole, QVariant::fromValue(problem.line));
    }
    if (view.problems.empty() && view.problemsShown)
        problemsList_->addItem(QString::fromUtf8("問題は見つかりませんでした。"));
    problemsPanel_->setVisible(view.problemsShown);
}

void DeckEditor::applyFocus(const deck::TableFocus& focus) {
    if (focus.title) {
        titleField_->setFocus();
        return;
    }
    setCurrentCell(focus.current);
    if (!focus.rows.empty()) {
        // Consecutive rows go in as one range: a selection of a million rows one by one would
        // take the view minutes.
        QItemSelection selection;
        std::size_t first = 0;
        for (std::size_t i = 1; i <= focus.rows.size(); ++i) {
            if (i < focus.rows.size() && focus.rows[i] == focus.rows[i - 1] + 1)
                continue;
            selection.select(model_->index(focus.rows[first], 0),
                             model_->index(focus.rows[i - 1], deck::kColumnCount - 1));
            first = i;
        }
        table_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    if (focus.edit)
        table_->edit(table_->currentIndex());
}

deck::Cell DeckEditor::currentCell() const {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid())
        return {-1, deck::Column::Question};
    return {current.row(), static_cast<deck::Column>(current.column())};
}

void DeckEditor::setCurrentCell(deck::Cell cell) {
    const QModelIndex index = model_->index(cell.row, static_cast<int>(cell.column));
    if (!index.isValid())
        return;
    table_->setCurrentIndex(index);
    table_->scrollTo(index);
}

std::vector<std::int32_t> DeckEditor::selectedRows() const {
    // By ranges, not by cells: select all on a million cards is one range, and three million
    // indexes sorted into a set took seconds.
    std::vector<std::int32_t> rows;
    for (const QItemSelectionRange& range : table_->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty() && table_->currentIndex().isValid())
        rows.push_back(table_->currentIndex().row());
    return rows;
}

void DeckEditor::enterCellText(int row, int column, const QString& text) {
    runCommand([&] {
        session_->setCell({row, static_cast<deck::Column>(column)}, text.toStdString());
    });
}

void DeckEditor::takeTitle() {
    runCommand([] {});
}

void DeckEditor::takeFontSize(int size) {
    runCommand([&] { session_->setFontSize(size); });
}

bool DeckEditor::maySetDeckAside() {
    bool mayGo = false;
    runCommand([&] { mayGo = session_->maySetDeckAside(); });
    return mayGo;
}

void DeckEditor::closeWithoutQuestion() {
    closingAnswered_ = true;
    close();
    closingAnswered_ = false;
}

void DeckEditor::closeEvent(QCloseEvent* event) {
    const bool deckLivesOn = closingAnswered_ || (deckLivesOn_ && deckLivesOn_());
    if (!deckLivesOn && !maySetDeckAside()) {
        event->ignore();
        return;
    }
    if (deckLivesOn)
        delegate_->commitOpenEditor();
    event->accept();
    emit closed();
}

void DeckEditor::newDeck() {
    runCommand([this] { session_->newDeck(); });
}

void DeckEditor::openDeck() {
    runCommand([this] { session_->openDeck(); });
}

bool DeckEditor::saveDeck() {
    bool saved = false;
    runCommand([&] { saved = session_->save(); });
    return saved;
}

bool DeckEditor::saveDeckAs() {
    bool saved = false;
    runCommand([&] { saved = session_->saveAs(); });
    return saved;
}

void DeckEditor::importCards() {
    runCommand([this] { session_->importCards(); });
}

void DeckEditor::exportCards() {
    runCommand([this] { session_->exportCards(); });
}

void DeckEditor::undo() {
    runCommand([this] {
        const BusyCursor busy(static_cast<std::size_t>(document().cardCount()) > kBusyRows);
        session_->undo();
    });
}

void DeckEditor::redo() {
    runCommand([this] {
        const BusyCursor busy(static_cast<std::size_t>(document().cardCount()) > kBusyRows);
        session_->redo();
    });
}

void DeckEditor::addCard() {
    runCommand([this] { session_->addCard(); });
}

void DeckEditor::insertCard() {
    runCommand([this] { session_->insertCard(currentCell().row); });
}

void DeckEditor::deleteCards() {
    runCommand([this] {
        const std::vector<std::int32_t> rows = selectedRows();
        const BusyCursor busy(rows.size() > kBusyRows);
        session_->deleteCards(rows, currentCell());
    });
}

void DeckEditor::moveCardUp() {
    runCommand([this] { session_->moveCardUp(currentCell()); });
}

void DeckEditor::moveCardDown() {
    runCommand([this] { session_->moveCardDown(currentCell()); });
}

void DeckEditor::moveToLearned() {
    runCommand([this] {
        const std::vector<std::int32_t> rows = selectedRows();
        const BusyCursor busy(rows.size() > kBusyRows);
        session_->moveToLearned(rows, currentCell());
    });
}

void DeckEditor::moveToUnlearned() {
    runCommand([this] {
        const std::vector<std::int32_t> rows = selectedRows();
        const BusyCursor busy(rows.size() > kBusyRows);
        session_->moveToUnlearned(rows, currentCell());
    });
}

void DeckEditor::showFindBar() {
    findBar_->show();
    findField_->setFocus();
    findField_->selectAll();
}

void DeckEditor::findNext() {
    find(deck::FindDirection::Forward);
}

void DeckEditor::findPrevious() {
    find(deck::FindDirection::Backward);
}

void DeckEditor::find(deck::FindDirection direction) {
    if (findField_->text().isEmpty()) {
        showFindBar();
        return;
    }
    runCommand([&] { session_->find(currentCell(), findField_->text().toStdString(), direction); });
}

void DeckEditor::checkDeck() {
    runCommand([this] {
        const BusyCursor busy(static_cast<std::size_t>(document().cardCount()) > kBusyRows);
        session_->check();
    });
}

void DeckEditor::goToProblem(QListWidgetItem* item) {
    if (item == nullptr)
        return;
    const QVariant row = item->data(Qt::UserRole);
    const qint64 line = item->data(kProblemLineRole).toLongLong();
    if (row.isValid()) {
        setCurrentCell({row.toInt(), deck::Column::Question});
        table_->setFocus();
    } else if (line == core::deck_layout::kTitleLine + 1) {
        titleField_->setFocus();
    } else if (line == core::deck_layout::kFontSizeLine + 1) {
        fontSizeField_->setFocus();
    }
}

} // namespace ui
