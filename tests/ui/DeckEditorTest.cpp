// The deck editor window over its document, and its hand-over with the main window's drill.
#include "ui/DeckEditor.h"

#include "FakeDeckEditorDialogs.h"
#include "QtPath.h"
#include "ShiftJisText.h"
#include "StartedProgram.h"
#include "TestRegistry.h"
#include "deck/Import.h"
#include "ui/DeckTableModel.h"
#include "ui/Program.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

std::optional<ui::DeckEditorDialogs::ImportTarget>
FakeDeckEditorDialogs::confirmImport(deck::ImportPreview& preview, const QString&) {
    importCardsShown = preview.cardCount();
    return next(importAnswers, std::optional<ImportTarget>());
}

namespace {

using Column = deck::Column;

// Three unlearned cards and two learned ones.
QByteArray fiveCards() {
    return shiftJisLines({"五枚", "3", "12", "犬", "dog", "e1", "猫", "cat", "e2", "鳥", "bird",
                          "e3", "魚", "fish", "e4", "馬", "horse", "e5"});
}

QByteArray readFile(const std::filesystem::path& path) {
    return QByteArray::fromStdString(testing_support::readFile(path));
}

// An editor of its own on a deck file, without a main window.
struct EditorOnFile {
    testing_support::TemporaryFolder folder;
    testing_support::CurrentFolder current{folder.path()};
    FakeDeckEditorDialogs dialogs;
    ui::DeckEditor editor{applicationErrorBox(), &dialogs, nullptr};
    std::filesystem::path deckPath;

    explicit EditorOnFile(const QByteArray& bytes = fiveCards()) {
        deckPath = testing_support::writeFile(folder / "deck.dat", bytes.toStdString());
        dialogs.readAnswers = {deckPath};
        editor.openDeck();
        editor.show();
    }

    QTableView& table() { return *editor.findChild<QTableView*>(QStringLiteral("cardTable")); }
    QAbstractItemModel& model() { return *table().model(); }
    QString cell(int row, Column column) {
        return QString::fromStdString(editor.document().cellText({row, column}));
    }
    void type(int row, Column column, const QString& text) {
        model().setData(model().index(row, static_cast<int>(column)), text, Qt::EditRole);
    }
    QAction& action(const char* name) {
        return *editor.findChild<QAction*>(QString::fromLatin1(name));
    }
};

// A started program whose deck editor answers from a fake, with a deck loaded in the drill.
struct ProgramWithEditor {
    testing_support::TemporaryFolder folder;
    testing_support::CurrentFolder current{folder.path()};
    FakeDeckEditorDialogs dialogs;
    std::unique_ptr<ui::Program> program;
    std::filesystem::path deckPath;
    int finishedCalls = 0;

    ProgramWithEditor() {
        testing_support::writeFile(folder / "user103.txt", "Title\r\n5103\r\nPrompt\r\n");
        deckPath = testing_support::writeFile(folder / "deck.dat", fiveCards().toStdString());
        ui::ProgramSeams seams;
        seams.deckEditorDialogs = &dialogs;
        program = std::make_unique<ui::Program>(applicationErrorBox(), std::move(seams));
        program->whenFinished([this] { ++finishedCalls; });
        program->showMainWindow();
        form1().loadDeckFile(deckPath);
    }

    ui::TForm1& form1() { return program->form1(); }
    ui::DeckEditor& openEditor() {
        form1().findChild<QAction*>(QStringLiteral("DeckEditorItem"))->trigger();
        return *topLevelWindow<ui::DeckEditor>();
    }
    QString label(const char* name) {
        return form1().findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
};

} // namespace

class DeckEditorTest : public QObject {
    Q_OBJECT
private slots:
    void editsUndoAndRedoWithTheirDescriptions();
    void lineBreakTypedIntoACellBecomesASpaceAndTheUserIsTold();
    void boundaryCommands_data();
    void boundaryCommands();
    void findGoesToTheNextMatchInAnyColumnAndWraps();
    void checkListsProblemsAndClickingOneGoesToItsCard();
    void closingWithUnsavedEditsAsks();
    void editorGoesAwayWhileAFieldHoldsTheFocus();
    void characterShiftJisCannotHoldIsAskedAboutBeforeWriting();
    void savingOverAFileWithANulByteAsksFirst();
    void failedSaveKeepsTheDeckAndTheFile();
    void importShowsThePreviewAndAppendsAsOneEdit();
    void importOfABinaryFileSaysWhyAndChangesNothing();
    void editorStartsFromTheDrillsDeckInMemory();
    void savingHandsTheDeckToTheDrillAsALoad();
    void drillChangesMadeAfterTheEditorTookTheDeckAreAskedAbout();
    void menuItemIsLastInTheFileMenuWithItsOwnShortcut();
    void closingTheMainWindowLeavesAnEditorTheUserKeptOpen();
};

void DeckEditorTest::editsUndoAndRedoWithTheirDescriptions() {
    EditorOnFile open;
    QVERIFY(!open.editor.isWindowModified());
    open.type(1, Column::Answer, QString::fromUtf8("こねこ"));
    QCOMPARE(open.cell(1, Column::Answer), QString::fromUtf8("こねこ"));
    QVERIFY(open.editor.isWindowModified());
    open.action("addCard").trigger();
    QCOMPARE(open.editor.document().cardCount(), 6);
    QCOMPARE(open.editor.document().unlearnedCount(), 4);
    QCOMPARE(open.editor.currentCell().row, 3);

    QAction& undo = open.action("undo");
    QVERIFY(undo.isEnabled());
    QVERIFY(undo.text().startsWith(QString::fromUtf8("元に戻す: ")));
    undo.trigger();
    undo.trigger();
    QCOMPARE(open.editor.document().cardCount(), 5);
    QCOMPARE(open.cell(1, Column::Answer), QStringLiteral("cat"));
    QVERIFY(!undo.isEnabled());
    QVERIFY(!open.editor.isWindowModified());
    open.action("redo").trigger();
    QCOMPARE(open.cell(1, Column::Answer), QString::fromUtf8("こねこ"));
    QCOMPARE(open.model().data(open.model().index(1, 1)).toString(), QString::fromUtf8("こねこ"));
}

void DeckEditorTest::lineBreakTypedIntoACellBecomesASpaceAndTheUserIsTold() {
    EditorOnFile open;
    // Pasted into the cell's editor: the break goes at once.
    open.editor.setCurrentCell({0, Column::Explanation});
    open.table().edit(open.table().currentIndex());
    auto* field = open.table().findChild<QLineEdit*>();
    QVERIFY(field != nullptr);
    field->selectAll();
    field->insert(QStringLiteral("one\r\ntwo\nthree"));
    QCOMPARE(field->text(), QStringLiteral("one two three"));
    QVERIFY(open.editor.statusBar()->currentMessage().contains(QString::fromUtf8("改行")));
    open.action("saveDeck").trigger();
    QCOMPARE(open.cell(0, Column::Explanation), QStringLiteral("one two three"));

    // Handed to the model some other way, the document replaces it and the window says so.
    open.editor.statusBar()->clearMessage();
    open.type(2, Column::Question, QStringLiteral("a\rb"));
    QCOMPARE(open.cell(2, Column::Question), QStringLiteral("a b"));
    QVERIFY(open.editor.statusBar()->currentMessage().contains(QString::fromUtf8("改行")));
}

void DeckEditorTest::boundaryCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("unlearned");
    QTest::addColumn<int>("rowAfter");

    const auto names = [](const char* joined) { return QString::fromUtf8(joined).split(' '); };
    QTest::newRow("to learned") << "moveToLearned" << 0 << names("猫 鳥 魚 馬 犬") << 2 << 4;
    QTest::newRow("to unlearned") << "moveToUnlearned" << 4 << names("犬 猫 鳥 馬 魚") << 4 << 3;
    QTest::newRow("down across") << "moveCardDown" << 2 << names("犬 猫 鳥 魚 馬") << 2 << 2;
    QTest::newRow("up across") << "moveCardUp" << 3 << names("犬 猫 鳥 魚 馬") << 4 << 3;
    QTest::newRow("up within") << "moveCardUp" << 1 << names("猫 犬 鳥 魚 馬") << 3 << 0;
    QTest::newRow("delete") << "deleteCards" << 1 << names("犬 鳥 魚 馬") << 2 << 1;
    QTest::newRow("insert") << "insertCard" << 3 << names("犬 猫 鳥  魚 馬") << 3 << 3;
}

void DeckEditorTest::boundaryCommands() {
    QFETCH(QString, command);
    QFETCH(int, row);
    QFETCH(QStringList, order);
    QFETCH(int, unlearned);
    QFETCH(int, rowAfter);

    EditorOnFile open;
    open.editor.setCurrentCell({row, Column::Question});
    open.action(command.toLatin1().constData()).trigger();

    QStringList questions;
    for (int card = 0; card < open.editor.document().cardCount(); ++card)
        questions << open.cell(card, Column::Question);
    QCOMPARE(questions, order);
    QCOMPARE(open.editor.document().unlearnedCount(), unlearned);
    QCOMPARE(open.editor.currentCell().row, rowAfter);
    // The line is drawn under the last unlearned card, and the count line follows.
    const QModelIndex lastUnlearned = open.model().index(unlearned - 1, 0);
    QCOMPARE(open.model().data(lastUnlearned, ui::DeckTableModel::BoundaryRole).toInt(),
             int(ui::DeckTableModel::BoundaryBelow));
    QVERIFY(open.editor.findChild<QLabel*>(QStringLiteral("countsLabel"))
                ->text()
                .startsWith(QString::fromUtf8("未習 %1 枚").arg(unlearned)));
    open.action("undo").trigger();
    QCOMPARE(open.editor.document().unlearnedCount(), 3);
    QCOMPARE(open.cell(0, Column::Question), QString::fromUtf8("犬"));
}

void DeckEditorTest::findGoesToTheNextMatchInAnyColumnAndWraps() {
    EditorOnFile open;
    open.action("find").trigger();
    auto* field = open.editor.findChild<QLineEdit*>(QStringLiteral("findField"));
    QVERIFY(field->isVisible());
    field->setText(QStringLiteral("I"));
    open.action("findNext").trigger();
    QCOMPARE(open.editor.currentCell(), (deck::Cell{2, Column::Answer}));
    open.action("findNext").trigger();
    QCOMPARE(open.editor.currentCell(), (deck::Cell{3, Column::Answer}));
    open.action("findNext").trigger();
    QCOMPARE(open.editor.currentCell(), (deck::Cell{2, Column::Answer}));
    open.action("findPrevious").trigger();
    QCOMPARE(open.editor.currentCell(), (deck::Cell{3, Column::Answer}));
    field->setText(QString::fromUtf8("象"));
    open.action("findNext").trigger();
    QCOMPARE(open.editor.currentCell(), (deck::Cell{3, Column::Answer}));
    QVERIFY(open.editor.statusBar()->currentMessage().contains(QString::fromUtf8("象")));
}

void DeckEditorTest::checkListsProblemsAndClickingOneGoesToItsCard() {
    EditorOnFile open(shiftJisLines({"点検", "9", "12", "q1", "a1", "e1", "", "a2", "e2"}));
    open.action("checkDeck").trigger();
    auto* list = open.editor.findChild<QListWidget*>(QStringLiteral("problemsList"));
    QVERIFY(list->isVisible());
    QListWidgetItem* emptyQuestion = nullptr;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).isValid())
            emptyQuestion = list->item(i);
    }
    QVERIFY(list->count() >= 2);
    QVERIFY(list->item(0)->text().startsWith(QString::fromUtf8("2 行目")));
    QVERIFY(emptyQuestion != nullptr);
    QVERIFY(emptyQuestion->text().startsWith(QString::fromUtf8("7 行目")));
    emit list->itemClicked(emptyQuestion);
    QCOMPARE(open.editor.currentCell().row, 1);
}

void DeckEditorTest::closingWithUnsavedEditsAsks() {
    EditorOnFile open;
    const QByteArray before = readFile(open.deckPath);
    QVERIFY(open.editor.close());
    open.editor.show();

    open.type(0, Column::Question, QStringLiteral("wolf"));
    open.dialogs.unsavedAnswers = {ui::DeckEditorDialogs::UnsavedAnswer::Cancel};
    QVERIFY(!open.editor.close());
    QVERIFY(open.editor.isVisible());
    QCOMPARE(open.dialogs.unsavedQuestions, QStringList{"deck.dat"});

    open.dialogs.unsavedAnswers = {ui::DeckEditorDialogs::UnsavedAnswer::Save};
    QVERIFY(open.editor.close());
    QVERIFY(readFile(open.deckPath) != before);
    QVERIFY(readFile(open.deckPath).contains("wolf"));

    open.editor.show();
    open.type(0, Column::Question, QStringLiteral("fox"));
    open.dialogs.unsavedAnswers = {ui::DeckEditorDialogs::UnsavedAnswer::Discard};
    QVERIFY(open.editor.close());
    QVERIFY(!readFile(open.deckPath).contains("fox"));
}

void DeckEditorTest::editorGoesAwayWhileAFieldHoldsTheFocus() {
    auto open = std::make_unique<EditorOnFile>();
    open->editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&open->editor));
    auto* title = open->editor.findChild<QLineEdit*>(QStringLiteral("titleField"));
    title->setFocus();
    title->setText(QStringLiteral("typed"));
    QVERIFY(title->hasFocus());
    // The focus leaves the field as the window goes; nothing may reach the deck after it.
    open.reset();
}

void DeckEditorTest::characterShiftJisCannotHoldIsAskedAboutBeforeWriting() {
    EditorOnFile open;
    const QByteArray before = readFile(open.deckPath);
    open.type(1, Column::Explanation, QString::fromUtf8("笑顔 😀"));

    open.dialogs.confirmAnswers = {false};
    QVERIFY(!open.editor.saveDeck());
    QCOMPARE(open.dialogs.confirmations.size(), 1);
    QVERIFY(open.dialogs.confirmations[0].contains(QString::fromUtf8("2 枚目の解説: 「😀」")));
    QCOMPARE(readFile(open.deckPath), before);
    QVERIFY(open.editor.document().isModified());

    open.dialogs.confirmAnswers = {true};
    QVERIFY(open.editor.saveDeck());
    const QByteArray after = readFile(open.deckPath);
    QVERIFY(after.contains(QString::fromUtf8("笑顔 😀").toUtf8()));
    QVERIFY(after.contains(QString::fromUtf8("犬").toUtf8()));
    QCOMPARE(open.editor.document().encoding(), core::TextEncoding::Utf8);
}

void DeckEditorTest::savingOverAFileWithANulByteAsksFirst() {
    EditorOnFile open(shiftJisLines({"NUL", "1", "12", "q", "a", "e"}) + QByteArray("\0tail", 5));
    const QByteArray before = readFile(open.deckPath);
    open.type(0, Column::Question, QStringLiteral("wolf"));
    open.dialogs.confirmAnswers = {false};
    QVERIFY(!open.editor.saveDeck());
    QVERIFY(open.dialogs.confirmations.value(0).contains(QStringLiteral("NUL")));
    QCOMPARE(readFile(open.deckPath), before);
    open.dialogs.confirmAnswers = {true};
    QVERIFY(open.editor.saveDeck());
    QVERIFY(readFile(open.deckPath).contains("wolf"));
}

void DeckEditorTest::failedSaveKeepsTheDeckAndTheFile() {
    EditorOnFile open;
    open.type(0, Column::Question, QStringLiteral("wolf"));
    open.dialogs.writeAnswers = {open.folder / "no/such/deck.dat"};
    QVERIFY(!open.editor.saveDeckAs());
    QCOMPARE(open.dialogs.failures.size(), 1);
    QVERIFY(open.dialogs.failures[0].startsWith(QString::fromUtf8("保存できませんでした")));
    QVERIFY(open.editor.document().isModified());
    QCOMPARE(open.cell(0, Column::Question), QStringLiteral("wolf"));
    QCOMPARE(open.editor.document().path(), open.deckPath);
    QVERIFY(!std::filesystem::exists(open.folder / "no/such/deck.dat"));
}

void DeckEditorTest::importShowsThePreviewAndAppendsAsOneEdit() {
    EditorOnFile open;
    const auto source = testing_support::writeFile(
        open.folder / "cards.tsv", "#separator:tab\nlion\tライオン\tnote\n\"two\nlines\"\tb\n");
    open.dialogs.readAnswers = {source};
    open.dialogs.importAnswers = {ui::DeckEditorDialogs::ImportTarget::AppendToDeck};
    open.action("importCards").trigger();

    QCOMPARE(open.dialogs.importCardsShown, 2);
    QCOMPARE(open.editor.document().cardCount(), 7);
    QCOMPARE(open.editor.document().unlearnedCount(), 5);
    QCOMPARE(open.cell(3, Column::Answer), QString::fromUtf8("ライオン"));
    QCOMPARE(open.cell(4, Column::Question), QStringLiteral("two lines"));
    QCOMPARE(open.cell(5, Column::Question), QString::fromUtf8("魚"));
    open.action("undo").trigger();
    QCOMPARE(open.editor.document().cardCount(), 5);

    open.dialogs.readAnswers = {source};
    open.dialogs.importAnswers = {ui::DeckEditorDialogs::ImportTarget::NewDeck};
    open.action("importCards").trigger();
    QCOMPARE(open.editor.document().cardCount(), 2);
    QVERIFY(open.editor.document().path().empty());
}

void DeckEditorTest::importOfABinaryFileSaysWhyAndChangesNothing() {
    EditorOnFile open;
    const auto source = testing_support::writeFile(open.folder / "picture.png",
                                                   std::string_view("\x89PNG\r\n\x1a\n\0\0\0", 11));
    open.dialogs.readAnswers = {source};
    open.action("importCards").trigger();
    QCOMPARE(open.dialogs.failures.size(), 1);
    QVERIFY(open.dialogs.failures[0].startsWith(QString::fromUtf8("picture.png を取り込めません")));
    QCOMPARE(open.dialogs.importCardsShown, -1);
    QCOMPARE(open.editor.document().cardCount(), 5);
    QVERIFY(!open.editor.document().isModified());
}

void DeckEditorTest::editorStartsFromTheDrillsDeckInMemory() {
    ProgramWithEditor started;
    // The swap changes every card in the drill's memory, and nothing on disk.
    started.form1().Button6Click();
    ui::DeckEditor& editor = started.openEditor();
    QVERIFY(editor.isVisible());
    QCOMPARE(QString::fromStdString(editor.document().cellText({0, Column::Question})),
             QStringLiteral("dog"));
    QCOMPARE(editor.document().path(), started.deckPath);
    QCOMPARE(editor.document().unlearnedCount(), 3);
    QCOMPARE(editor.document().encoding(), core::TextEncoding::ShiftJis);
}

void DeckEditorTest::savingHandsTheDeckToTheDrillAsALoad() {
    ProgramWithEditor started;
    started.form1().SusumeruClick();
    ui::DeckEditor& editor = started.openEditor();
    auto* title = editor.findChild<QLineEdit*>(QStringLiteral("titleField"));
    title->setText(QString::fromUtf8("新しい題"));
    emit title->editingFinished();
    editor.setCurrentCell({0, Column::Question});
    editor.moveToLearned();
    QVERIFY(editor.saveDeck());

    QVERIFY(started.dialogs.confirmations.isEmpty());
    QVERIFY(readFile(started.deckPath).startsWith(shiftJisLines({"新しい題", "2", "12", "猫"})));
    // What Load shows: the header triple, the title in the status panel, the new counts.
    QCOMPARE(started.label("Panel4"), QString::fromUtf8("新しい題"));
    QCOMPARE(started.label("Label6"), QString::fromUtf8("新しい題"));
    QCOMPARE(started.label("Label4"), QString::fromUtf8("第 0 問"));
    QCOMPARE(started.form1().drill().state().Deck.peek(1), "2");
    QVERIFY(started.form1().windowTitle().endsWith(qtPath(started.deckPath)));
}

void DeckEditorTest::drillChangesMadeAfterTheEditorTookTheDeckAreAskedAbout() {
    ProgramWithEditor started;
    ui::DeckEditor& editor = started.openEditor();
    started.form1().Button6Click();
    editor.findChild<QLineEdit*>(QStringLiteral("titleField"))->setText(QStringLiteral("T"));

    started.dialogs.confirmAnswers = {false};
    QVERIFY(editor.saveDeck());
    QCOMPARE(started.dialogs.confirmations.size(), 1);
    QVERIFY(started.dialogs.confirmations[0].contains(QString::fromUtf8("メイン画面")));
    // The drill keeps its swapped deck; the file holds the editor's.
    QCOMPARE(started.form1().drill().state().Deck.peek(3), "dog");
    QVERIFY(readFile(started.deckPath).startsWith(shiftJisLines({"T", "3", "12", "犬"})));

    editor.findChild<QLineEdit*>(QStringLiteral("titleField"))->setText(QStringLiteral("U"));
    started.dialogs.confirmAnswers = {true};
    QVERIFY(editor.saveDeck());
    QCOMPARE(started.form1().drill().state().Deck.peek(0), "U");
    QCOMPARE(QByteArray::fromStdString(std::string(started.form1().drill().state().Deck.peek(3))),
             shiftJis("犬"));
}

void DeckEditorTest::menuItemIsLastInTheFileMenuWithItsOwnShortcut() {
    ProgramWithEditor started;
    auto* fileMenu = started.form1().findChild<QMenu*>(QStringLiteral("File1"));
    QAction* item = fileMenu->actions().last();
    QCOMPARE(item->objectName(), QStringLiteral("DeckEditorItem"));
    QCOMPARE(item->shortcut().toString(), QStringLiteral("Ctrl+Shift+E"));
    started.form1().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&started.form1()));
    QTest::keyClick(&started.form1(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(topLevelWindow<ui::DeckEditor>() != nullptr);
    QVERIFY(topLevelWindow<ui::DeckEditor>()->isVisible());
}

void DeckEditorTest::closingTheMainWindowLeavesAnEditorTheUserKeptOpen() {
    ProgramWithEditor started;
    ui::DeckEditor& editor = started.openEditor();
    editor.findChild<QLineEdit*>(QStringLiteral("titleField"))->setText(QStringLiteral("T"));
    started.dialogs.unsavedAnswers = {ui::DeckEditorDialogs::UnsavedAnswer::Cancel};
    started.form1().close();
    QTRY_COMPARE(started.dialogs.unsavedQuestions.size(), 1);
    QVERIFY(editor.isVisible());
    QCOMPARE(started.finishedCalls, 0);

    started.dialogs.unsavedAnswers = {ui::DeckEditorDialogs::UnsavedAnswer::Discard};
    editor.close();
    QTRY_COMPARE(started.finishedCalls, 1);
}

REGISTER_UI_TEST(DeckEditorTest);
#include "DeckEditorTest.moc"
