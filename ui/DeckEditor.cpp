/*
 * Drives the deck document from the window: a command first takes over text still being typed,
 * changes or replaces the document, then has the table model, header and actions read it again.
 * Commands run through runCommand and may nest, as when closing the window asks about unsaved
 * edits and that answer starts a save. Replacing the deck goes through showNewDocument, which also
 * resets what ties the editor to a file and to the drill. A save goes through saveTo, which asks
 * its questions before it writes and then offers the file to the drill.
 */
#include "DeckEditor.h"

#include "CommandBoundary.h"
#include "DeckBoundaryDelegate.h"
#include "DeckTableModel.h"
#include "ErrorBox.h"
#include "core/Errors.h"
#include "core/SafeFile.h"
#include "deck/Check.h"
#include "deck/Export.h"
#include "deck/Import.h"
#include "deck/ImportSource.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <algorithm>
#include <set>
#include <utility>

namespace ui {
namespace {

// How long a note in the status bar stays.
constexpr int kNoteMilliseconds = 10000;
// Enough characters the target cannot hold to see what the matter is.
constexpr std::size_t kUnencodableListed = 10;

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A value outside the three listed columns gives an empty name.
QString columnName(deck::Column column) {
    switch (column) {
    case deck::Column::Question:
        return QString::fromUtf8("問題");
    case deck::Column::Answer:
        return QString::fromUtf8("解答");
    case deck::Column::Explanation:
        return QString::fromUtf8("解説");
    }
    return {};
}

QString fileName(const std::filesystem::path& path) {
    return QFile::decodeName(path.filename().c_str());
}

// Builds the question shown before a save in UTF-8. Rows count from 0 in the document and from 1
// in the text, so a cell in row 4 is reported as card 5; an entry without a cell belongs to the
// title. With 13 such characters, 10 are listed and the last line speaks of 3 more.
QString unencodableQuestion(const std::vector<deck::UnencodableCharacter>& characters,
                            core::TextEncoding target) {
    QString text = QString::fromUtf8("次の文字は %1 で保存できません:\n")
                       .arg(fromUtf8(deck::encodingName(target)));
    for (std::size_t i = 0; i < characters.size() && i < kUnencodableListed; ++i) {
        const auto& character = characters[i];
        const QString where = character.cell ? QString::fromUtf8("%1 枚目の%2")
                                                   .arg(character.cell->row + 1)
                                                   .arg(columnName(character.cell->column))
                                             : QString::fromUtf8("タイトル");
        text += QString::fromUtf8("・%1: 「%2」\n").arg(where, fromUtf8(character.character));
    }
    if (characters.size() > kUnencodableListed)
        text += QString::fromUtf8("ほか %1 文字\n").arg(characters.size() - kUnencodableListed);
    text += QString::fromUtf8("\nUTF-8 で保存すれば、すべての文字をそのまま保存できます。"
                              "UTF-8 で保存しますか？（キャンセルすると何も書き込みません）");
    return text;
}

} // namespace

// When dialogs is null the editor makes its own and keeps them in ownDialogs_. That member must
// stay declared before dialogs_ in the class, because members are initialised in declaration order
// and the reference may bind to it. The empty document is shown last, since showing it touches the
// model, the fields and the actions.
DeckEditor::DeckEditor(ErrorBox& errorBox, DeckEditorDialogs* dialogs, DrillLink* link)
    : errorBox_(errorBox)
    , ownDialogs_(dialogs != nullptr ? nullptr : std::make_unique<QtDeckEditorDialogs>(*this))
    , dialogs_(dialogs != nullptr ? *dialogs : *ownDialogs_)
    , link_(link) {
    createActions();
    createMenus();
    createWidgets();
    connectCommands();
    showNewDocument(deck::Document());
}

DeckEditor::~DeckEditor() {
    // Closing the window takes the focus from a field or a cell editor, whose signals would
    // otherwise reach commands after the document is gone.
    for (QObject* sender :
         std::initializer_list<QObject*>{titleField_, fontSizeField_, model_, delegate_})
        sender->blockSignals(true);
    // The document is a member and is destroyed before the base class deletes the child widgets,
    // so the model has to let go of its pointer first.
    model_->setDocument(nullptr);
}

// The second function is the step that shows the result. Commands with a result write it to a
// captured local that starts as false, so a command that ends early by an exception does not count
// as a success.
template <typename Command> void DeckEditor::runCommand(Command command) {
    runCommandThenShow(errorBox_, command, [this] {
        refreshHeader();
        refreshActions();
    });
}

void DeckEditor::startFromDrill() {
    runCommand([this] {
        std::optional<deck::Document> drillDeck =
            link_ != nullptr ? link_->drillDeck() : std::nullopt;
        if (!drillDeck) {
            showNewDocument(deck::Document());
            return;
        }
        showNewDocument(std::move(*drillDeck));
        // Must follow showNewDocument, which clears the held revision. With the revision held, a
        // later save can tell whether the drill has changed its deck since the editor took it.
        drillRevisionHeld_ = link_->drillRevision();
    });
}

// Detaches the model before the document is overwritten, so that the table never reads a deck that
// is half replaced, and attaches it again afterwards. The tie to the drill and the
// opened-from-file flag are cleared here; a caller for whom they hold sets them after this call.
// Old check results go too, since their rows belong to the previous deck.
void DeckEditor::showNewDocument(deck::Document document) {
    model_->setDocument(nullptr);
    document_ = std::move(document);
    drillRevisionHeld_.reset();
    openedFromFile_ = false;
    model_->setDocument(&document_);
    problemsList_->clear();
    problemsPanel_->hide();
    if (document_.cardCount() > 0)
        setCurrentCell({0, deck::Column::Question});
    refreshHeader();
    refreshActions();
}

// The model has to learn of the change before a caller selects a row that the edit created,
// because setCurrentCell ignores a row the model does not have.
void DeckEditor::showEdit(int firstRow) {
    model_->documentChanged(firstRow);
    refreshHeader();
    refreshActions();
}

void DeckEditor::refreshHeader() {
    // setText moves the cursor to the end, so a field that has the focus and already shows the
    // title is left alone.
    if (!titleField_->hasFocus() || titleField_->text() != fromUtf8(document_.title())) {
        const QSignalBlocker blocker(titleField_);
        titleField_->setText(fromUtf8(document_.title()));
    }
    {
        // setValue emits valueChanged when the number differs; blocked, a refresh cannot pass for
        // an entry by the user.
        const QSignalBlocker blocker(fontSizeField_);
        fontSizeField_->setValue(document_.fontSize());
    }
    // Unlearned cards fill the rows from 0 up to unlearnedCount() - 1 and the learned ones follow.
    // With 10 cards and 4 unlearned, the label shows 4, 6 and 10.
    const int cards = document_.cardCount();
    const int unlearned = document_.unlearnedCount();
    countsLabel_->setText(
        QString::fromUtf8("未習 %1 枚（赤い線より上）・記憶済み %2 枚・全 %3 枚　%4")
            .arg(unlearned)
            .arg(cards - unlearned)
            .arg(cards)
            .arg(fromUtf8(deck::encodingName(document_.encoding()))));
    // Qt puts its unsaved mark where the title holds [*], and setWindowModified switches it on or
    // off.
    setWindowTitle(QString::fromUtf8("デッキ編集 - %1[*]").arg(deckName()));
    setWindowModified(document_.isModified());
}

void DeckEditor::refreshActions() {
    undoAction_->setEnabled(document_.canUndo());
    undoAction_->setText(
        document_.canUndo()
            ? QString::fromUtf8("元に戻す: %1(&U)").arg(fromUtf8(document_.undoText()))
            : QString::fromUtf8("元に戻す(&U)"));
    redoAction_->setEnabled(document_.canRedo());
    redoAction_->setText(
        document_.canRedo()
            ? QString::fromUtf8("やり直し: %1(&R)").arg(fromUtf8(document_.redoText()))
            : QString::fromUtf8("やり直し(&R)"));
    // These commands need at least one card. Adding and inserting are left out, as they also work
    // on an empty deck.
    const bool anyCard = document_.cardCount() > 0;
    for (QAction* action : {deleteAction_, upAction_, downAction_, learnedAction_, unlearnedAction_,
                            findNextAction_, findPreviousAction_})
        action->setEnabled(anyCard);
}

QString DeckEditor::deckName() const {
    return document_.path().empty() ? QString::fromUtf8("無題") : fileName(document_.path());
}

void DeckEditor::reportTextChange(const deck::TextChange& change) {
    if (change.lineBreaksReplaced)
        statusBar()->showMessage(
            QString::fromUtf8(
                "改行は空白に置き換えました（カードの 1 行に改行は入れられません）。"),
            kNoteMilliseconds);
}

// Without a current index the row is -1 while the column is still Question, so callers test the
// row to see whether there is a cell.
deck::Cell DeckEditor::currentCell() const {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid())
        return {-1, deck::Column::Question};
    return {current.row(), static_cast<deck::Column>(current.column())};
}

// A cell the model has no index for is ignored, and the current cell stays where it was.
void DeckEditor::setCurrentCell(deck::Cell cell) {
    const QModelIndex index = model_->index(cell.row, static_cast<int>(cell.column));
    if (!index.isValid())
        return;
    table_->setCurrentIndex(index);
    table_->scrollTo(index);
}

// Several selected cells of one card give its row once, and the set puts the rows in ascending
// order: cells in rows 5, 2 and 2 give 2 and 5. Callers rely on this when they take front() as the
// topmost row. With nothing selected, the current row stands in; the result is empty only when
// there is no current cell either.
std::vector<std::int32_t> DeckEditor::selectedRows() const {
    std::set<std::int32_t> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    if (rows.empty() && table_->currentIndex().isValid())
        rows.insert(table_->currentIndex().row());
    return {rows.begin(), rows.end()};
}

// Sets the current cell before the selection, because moving the current index changes the
// selection as well. The column the user was in is kept, and the first row given becomes the
// current one.
void DeckEditor::selectRows(const std::vector<std::int32_t>& rows) {
    if (rows.empty())
        return;
    setCurrentCell(
        {rows.front(), currentCell().row >= 0 ? currentCell().column : deck::Column::Question});
    QItemSelection selection;
    for (std::int32_t row : rows)
        selection.select(model_->index(row, 0), model_->index(row, deck::kColumnCount - 1));
    table_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Commands that read or change the deck call this first; otherwise text still in an open cell
// editor or in the title field would be missing from a save, or would arrive after the rows had
// moved.
void DeckEditor::commitPendingInput() {
    delegate_->commitOpenEditor();
    if (titleField_->text() != fromUtf8(document_.title()))
        takeTitle();
}

// Only the model is told here, because the show step of runCommand refreshes the header and the
// actions.
void DeckEditor::enterCellText(int row, int column, const QString& text) {
    runCommand([&] {
        const deck::TextChange change =
            document_.setCell({row, static_cast<deck::Column>(column)}, text.toStdString());
        model_->documentChanged(row);
        reportTextChange(change);
    });
}

// An unchanged title returns early, so that merely leaving the field does not count as an edit.
void DeckEditor::takeTitle() {
    runCommand([this] {
        const std::string typed = titleField_->text().toStdString();
        if (typed == document_.title())
            return;
        reportTextChange(document_.setTitle(typed));
    });
}

void DeckEditor::takeFontSize(int size) {
    runCommand([&] {
        if (size != document_.fontSize())
            document_.setFontSize(size);
    });
}

// Pending text is committed before isModified() is asked, so that a word still being typed also
// leads to the question. Choosing to save yields the result of the save: if it is cancelled or
// fails, the deck stays in the window.
bool DeckEditor::maySetDeckAside() {
    commitPendingInput();
    if (!document_.isModified())
        return true;
    switch (dialogs_.askAboutUnsavedEdits(deckName())) {
    case DeckEditorDialogs::UnsavedAnswer::Save:
        return saveDeck();
    case DeckEditorDialogs::UnsavedAnswer::Discard:
        return true;
    case DeckEditorDialogs::UnsavedAnswer::Cancel:
        return false;
    }
    return false;
}

// mayClose turns true only when maySetDeckAside agrees, so an error on the way keeps the window
// open. closed() is emitted only for an accepted close.
void DeckEditor::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    runCommand([&] { mayClose = maySetDeckAside(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

void DeckEditor::newDeck() {
    runCommand([this] {
        if (maySetDeckAside())
            showNewDocument(deck::Document());
    });
}

void DeckEditor::openDeck() {
    runCommand([this] {
        if (!maySetDeckAside())
            return;
        const auto path = dialogs_.chooseFileToRead(DeckEditorDialogs::FileKind::Deck);
        if (!path)
            return;
        // The file is read in full before showNewDocument starts, so a deck that fails to open
        // leaves the current one in place. The flag is set afterwards because showNewDocument
        // clears it.
        try {
            showNewDocument(deck::Document::open(*path));
            openedFromFile_ = true;
        } catch (const core::Exception& error) {
            dialogs_.showFailure(QString::fromUtf8("デッキを開けませんでした。\n%1")
                                     .arg(QString::fromUtf8(error.what())));
        }
    });
}

bool DeckEditor::saveDeck() {
    bool saved = false;
    runCommand([this, &saved] {
        commitPendingInput();
        // A deck without a path has never been given a file, so it takes the route that asks for
        // one.
        saved = document_.path().empty() ? saveDeckAs() : saveTo(document_.path());
    });
    return saved;
}

bool DeckEditor::saveDeckAs() {
    bool saved = false;
    runCommand([this, &saved] {
        commitPendingInput();
        const auto path =
            dialogs_.chooseFileToWrite(DeckEditorDialogs::FileKind::Deck, document_.path());
        saved = path && saveTo(*path);
    });
    return saved;
}

// Returns true once the file is written, whatever the user then decides about the drill. Both
// questions come before the write, so declining either leaves the file untouched. The one about
// the NUL byte is asked only when the deck's own file would be overwritten; under another name,
// the part that was not read remains in the old file.
bool DeckEditor::saveTo(const std::filesystem::path& path) {
    if (document_.nulIgnored() && path == document_.path() &&
        !dialogs_.confirm(
            QString::fromUtf8("このファイルには NUL バイトがあり、そこから後はデッキに"
                              "読み込まれていません。上書きして保存すると、その部分は"
                              "消えます。上書きしますか？"),
            QString::fromUtf8("上書き保存")))
        return false;
    core::TextEncoding target = document_.encoding();
    const auto unencodable = document_.unencodable(target);
    // The deck is first tried in its present encoding. If some characters do not fit, the choice
    // is UTF-8 for the whole file or no save at all; no character is replaced silently.
    if (!unencodable.empty()) {
        if (!dialogs_.confirm(unencodableQuestion(unencodable, target),
                              QString::fromUtf8("UTF-8 で保存")))
            return false;
        target = core::TextEncoding::Utf8;
    }
    try {
        document_.save(path, target);
        openedFromFile_ = true;
    } catch (const core::Exception& error) {
        dialogs_.showFailure(
            QString::fromUtf8("保存できませんでした。ファイルも編集中のデッキも元のままです。\n%1")
                .arg(QString::fromUtf8(error.what())));
        return false;
    }
    // Path, encoding and the unsaved mark may have changed, and the window should show this before
    // the drill's question can appear.
    refreshHeader();
    statusBar()->showMessage(QString::fromUtf8("%1 に保存しました。").arg(fileName(path)),
                             kNoteMilliseconds);
    handSavedDeckToDrill(path);
    return true;
}

// The question is needed only if the drill has unsaved changes and its revision is not the one
// held. If the editor took revision 7 and the drill is still at 7, the file is loaded without
// asking; at 8 the user is asked. With no revision held, the comparison counts as different, so
// unsaved drill changes lead to the question. Declining keeps the held revision as it was.
void DeckEditor::handSavedDeckToDrill(const std::filesystem::path& path) {
    if (link_ == nullptr)
        return;
    // Changes the drill made to the very deck the editor took are in what was just saved.
    const bool drillWouldLoseChanges =
        link_->drillChangedSinceFile() && drillRevisionHeld_ != link_->drillRevision();
    if (drillWouldLoseChanges &&
        !dialogs_.confirm(
            QString::fromUtf8(
                "メイン画面のデッキには、保存していない変更（記憶完了など）があります。"
                "保存したデッキをメイン画面に読み込むと、その変更は失われます。"
                "読み込みますか？\n（読み込まなくても、保存したファイルはそのままです）"),
            QString::fromUtf8("読み込む")))
        return;
    link_->loadIntoDrill(path);
    // Read after loading, so that the next save compares against the drill's state with this file
    // in it.
    drillRevisionHeld_ = link_->drillRevision();
}

void DeckEditor::importCards() {
    runCommand([this] {
        commitPendingInput();
        const auto path = dialogs_.chooseFileToRead(DeckEditorDialogs::FileKind::Import);
        if (!path)
            return;
        // The preview lives outside the try block because it is used after the file has been read.
        // Nothing in the document changes until the user has confirmed the target.
        std::optional<deck::ImportPreview> preview;
        try {
            preview = deck::importSource(core::readWholeFile(*path));
        } catch (const core::Exception& error) {
            dialogs_.showFailure(QString::fromUtf8("%1 を取り込めませんでした。\n%2")
                                     .arg(fileName(*path), QString::fromUtf8(error.what())));
            return;
        }
        const auto target = dialogs_.confirmImport(*preview, fileName(*path));
        if (!target)
            return;
        if (*target == DeckEditorDialogs::ImportTarget::AppendToDeck) {
            // Imported cards go in at the end of the unlearned part, so the old count is the first
            // new row and must be read before appending. With 4 unlearned cards and 3 imported,
            // rows 4, 5 and 6 are selected.
            const std::int32_t firstNew = document_.unlearnedCount();
            document_.appendCards(*preview);
            showEdit(firstNew);
            std::vector<std::int32_t> added(static_cast<std::size_t>(preview->cardCount()));
            for (std::size_t i = 0; i < added.size(); ++i)
                added[i] = firstNew + static_cast<std::int32_t>(i);
            selectRows(added);
            return;
        }
        // Only replacing the deck needs the question about unsaved edits; appending keeps the
        // deck, and can be reached without it.
        if (!maySetDeckAside())
            return;
        // A source without a deck name takes the file name without its extension. The title is
        // worked out before the preview is moved from in the next statement.
        const std::string title = preview->deckName().empty()
                                      ? QFile::decodeName(path->stem().c_str()).toStdString()
                                      : preview->deckName();
        showNewDocument(deck::Document::fromImport(std::move(*preview), title));
    });
}

// The export leaves the document's path and its unsaved state alone, as it is not a save. The
// suggested name is the deck's own with .txt, and there is none for a deck without a path.
void DeckEditor::exportCards() {
    runCommand([this] {
        commitPendingInput();
        std::filesystem::path preset = document_.path();
        if (!preset.empty())
            preset.replace_extension(".txt");
        const auto path = dialogs_.chooseFileToWrite(DeckEditorDialogs::FileKind::Export, preset);
        if (!path)
            return;
        try {
            // The whole text is built before the target file is touched, so a failure while
            // building it leaves an existing file as it was.
            const std::string text = deck::exportTsv(document_);
            core::replaceFileContents(*path, text.data(), text.size(), core::FlushToDisk::Yes);
        } catch (const core::Exception& error) {
            dialogs_.showFailure(QString::fromUtf8("書き出せませんでした。\n%1")
                                     .arg(QString::fromUtf8(error.what())));
            return;
        }
        statusBar()->showMessage(QString::fromUtf8("%1 枚のカードを %2 に書き出しました。")
                                     .arg(document_.cardCount())
                                     .arg(fileName(*path)),
                                 kNoteMilliseconds);
    });
}

// canUndo() is asked after the pending text is committed, because that text is an edit in its own
// right and is then the step being undone. An undone step may concern any row, so the table is
// refreshed from row 0.
void DeckEditor::undo() {
    runCommand([this] {
        commitPendingInput();
        if (!document_.canUndo())
            return;
        document_.undo();
        showEdit();
    });
}

void DeckEditor::redo() {
    runCommand([this] {
        commitPendingInput();
        if (!document_.canRedo())
            return;
        document_.redo();
        showEdit();
    });
}

// The document decides where the new card goes and returns its row. The table must know that row
// before it can become current and its question can be opened for typing.
void DeckEditor::addCard() {
    runCommand([this] {
        commitPendingInput();
        const std::int32_t row = document_.addCard();
        showEdit(row);
        setCurrentCell({row, deck::Column::Question});
        table_->edit(table_->currentIndex());
    });
}

// The new card takes the current row and pushes that card down by one. Without a current cell it
// goes behind the last card, which is row 0 in an empty deck.
void DeckEditor::insertCard() {
    runCommand([this] {
        commitPendingInput();
        const deck::Cell current = currentCell();
        const std::int32_t row = current.row >= 0 ? current.row : document_.cardCount();
        document_.insertCard(row);
        showEdit(row);
        setCurrentCell({row, deck::Column::Question});
        table_->edit(table_->currentIndex());
    });
}

void DeckEditor::deleteCards() {
    runCommand([this] {
        commitPendingInput();
        const std::vector<std::int32_t> rows = selectedRows();
        if (rows.empty())
            return;
        // Read before the deletion, so that the user stays in the same column.
        const deck::Cell current = currentCell();
        document_.deleteRows(rows);
        showEdit(rows.front());
        // The card that moved up into the first deleted row becomes current, or the last card if
        // the deletion reached the end. Deleting rows 8 and 9 of 10 leaves 8 cards, and min(8, 7)
        // selects row 7. An empty deck has no cell to select.
        if (document_.cardCount() > 0)
            setCurrentCell({std::min(rows.front(), document_.cardCount() - 1), current.column});
    });
}

void DeckEditor::moveCardUp() {
    runCommand([this] {
        commitPendingInput();
        const deck::Cell current = currentCell();
        if (current.row < 0)
            return;
        const std::int32_t row = document_.moveRowUp(current.row);
        // The old and the new row both show other cards now, so the refresh starts at the upper of
        // the two. The selection follows the card, which lets the command be repeated.
        showEdit(std::min(row, current.row));
        selectRows({row});
    });
}

void DeckEditor::moveCardDown() {
    runCommand([this] {
        commitPendingInput();
        const deck::Cell current = currentCell();
        if (current.row < 0)
            return;
        const std::int32_t row = document_.moveRowDown(current.row);
        showEdit(std::min(row, current.row));
        selectRows({row});
    });
}

// Counts the selected rows above the boundary before the move, since the move shifts the boundary;
// selected cards that are already learned do not count. With 10 cards, 4 of them unlearned, and
// rows 1, 2 and 6 selected, 2 cards move, the refresh starts at row 1, and rows 8 and 9 are
// selected afterwards.
void DeckEditor::moveToLearned() {
    runCommand([this] {
        commitPendingInput();
        const std::vector<std::int32_t> rows = selectedRows();
        const auto moving = std::count_if(rows.begin(), rows.end(), [this](std::int32_t row) {
            return row < document_.unlearnedCount();
        });
        if (moving == 0)
            return;
        document_.moveToLearned(rows);
        showEdit(rows.front());
        // They stand behind the learned cards now, as the drill's memorised command puts them.
        std::vector<std::int32_t> moved;
        for (auto row = document_.cardCount() - static_cast<std::int32_t>(moving);
             row < document_.cardCount(); ++row)
            moved.push_back(row);
        selectRows(moved);
    });
}

// The cards join the end of the unlearned part, so rows above the old boundary keep their cards
// and the refresh starts there. With 4 unlearned cards and rows 2, 6 and 8 selected, 2 cards move,
// the count becomes 6, and rows 4 and 5 are selected.
void DeckEditor::moveToUnlearned() {
    runCommand([this] {
        commitPendingInput();
        const std::vector<std::int32_t> rows = selectedRows();
        const auto moving = std::count_if(rows.begin(), rows.end(), [this](std::int32_t row) {
            return row >= document_.unlearnedCount();
        });
        if (moving == 0)
            return;
        const std::int32_t firstChanged = document_.unlearnedCount();
        document_.moveToUnlearned(rows);
        showEdit(firstChanged);
        std::vector<std::int32_t> moved;
        for (auto row = document_.unlearnedCount() - static_cast<std::int32_t>(moving);
             row < document_.unlearnedCount(); ++row)
            moved.push_back(row);
        selectRows(moved);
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

// Without a search text, the find bar opens instead of a search. The search starts from the
// current cell, or from the first question when there is none, and a hit clears an earlier message
// that nothing was found.
void DeckEditor::find(deck::FindDirection direction) {
    runCommand([this, direction] {
        if (findField_->text().isEmpty()) {
            showFindBar();
            return;
        }
        deck::Cell from = currentCell();
        if (from.row < 0)
            from = {0, deck::Column::Question};
        const auto found =
            deck::findCell(document_, from, findField_->text().toStdString(), direction);
        if (found) {
            setCurrentCell(*found);
            statusBar()->clearMessage();
        } else {
            statusBar()->showMessage(
                QString::fromUtf8("「%1」は見つかりませんでした。").arg(findField_->text()),
                kNoteMilliseconds);
        }
    });
}

void DeckEditor::checkDeck() {
    runCommand([this] {
        commitPendingInput();
        problemsList_->clear();
        const std::vector<deck::Problem> problems = currentProblems();
        for (const deck::Problem& problem : problems) {
            auto* item = new QListWidgetItem(
                QString::fromUtf8("%1 行目: %2").arg(problem.line).arg(fromUtf8(problem.message)),
                problemsList_);
            // Only a problem tied to a card carries a row; goToProblem does nothing for the other
            // entries, including the one that says no problem was found.
            if (problem.row)
                item->setData(Qt::UserRole, *problem.row);
        }
        if (problems.empty())
            problemsList_->addItem(QString::fromUtf8("問題は見つかりませんでした。"));
        problemsPanel_->show();
    });
}

std::vector<deck::Problem> DeckEditor::currentProblems() const {
    // While the deck is the file as opened, the file's own bytes say the most: a count line the
    // document had to correct, a cut-short card it filled up, a NUL byte.
    if (openedFromFile_ && !document_.isModified()) {
        // The file is read again at each check, and an error in reading it is left to runCommand.
        // An edited or unsaved deck has no matching bytes, so there the document itself is
        // checked.
        const core::FileBytes bytes = core::readWholeFile(document_.path());
        return deck::checkDeckBytes({bytes.data.get(), bytes.size});
    }
    return deck::checkDocument(document_);
}

// The row is the one stored when the check ran; a row the deck no longer has is ignored by
// setCurrentCell.
void DeckEditor::goToProblem(QListWidgetItem* item) {
    const QVariant row = item != nullptr ? item->data(Qt::UserRole) : QVariant();
    if (row.isValid())
        setCurrentCell({row.toInt(), deck::Column::Question});
}

} // namespace ui
