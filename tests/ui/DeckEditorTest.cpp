// The deck editor window over its document, and its hand-over with the main window's drill.
#include "ui/editor/DeckEditor.h"

#include "FakeDialogs.h"
#include "FakeEditorDialogs.h"
#include "ModalScript.h"
#include "QtPath.h"
#include "ShiftJisText.h"
#include "StartedProgram.h"
#include "TestRegistry.h"
#include "core/SafeFile.h"
#include "import/Import.h"
#include "ui/Program.h"
#include "ui/editor/DeckImportDialog.h"
#include "ui/editor/DeckTableModel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>
#include <algorithm>

namespace {

using Column = deck::Column;
using UnsavedAnswer = deck::EditorDialogs::UnsavedAnswer;
using ImportTarget = deck::EditorDialogs::ImportTarget;
using testing_support::FakeEditorDialogs;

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
    FakeEditorDialogs dialogs;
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

// A started program whose drill and deck editor answer from fakes, with a deck loaded in the
// drill.
struct ProgramWithEditor {
    testing_support::TemporaryFolder folder;
    testing_support::CurrentFolder current{folder.path()};
    FakeEditorDialogs dialogs;
    testing_support::FakeDialogs drillDialogs;
    std::unique_ptr<ui::Program> program;
    std::filesystem::path deckPath;
    int finishedCalls = 0;

    ProgramWithEditor() {
        testing_support::writeFile(folder / "user103.txt", "Title\r\n5103\r\nPrompt\r\n");
        deckPath = testing_support::writeFile(folder / "deck.dat", fiveCards().toStdString());
        ui::ProgramSeams seams;
        seams.deckEditorDialogs = &dialogs;
        seams.form1.dialogs = &drillDialogs;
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
    // The drill's 記憶完了 on the card it shows, answered Yes.
    void memoriseCardOnShow() {
        drillDialogs.messageAnswers = {drill::IDYES};
        form1().SakujoClick();
    }
    void drillSave() {
        drillDialogs.saveAnswers = {deckPath};
        form1().HozonClick();
    }
    static void type(ui::DeckEditor& editor, int row, Column column, const QString& text) {
        auto* table = editor.findChild<QTableView*>(QStringLiteral("cardTable"));
        table->model()->setData(table->model()->index(row, static_cast<int>(column)), text,
                                Qt::EditRole);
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
    void checkListsProblemsAndClickingOneGoesToItsCard_data();
    void checkListsProblemsAndClickingOneGoesToItsCard();
    void partsAreNamedForAScreenReader();
    void keyboardLeavesTheTableAndKeepsUndoInTheTitleBox();
    void newDeckIsOfferedUnderItsTitleBesideTheLastDeck();
    void closingWithUnsavedEditsAsks();
    void editorGoesAwayWhileAFieldHoldsTheFocus();
    void characterShiftJisCannotHoldIsAskedAboutBeforeWriting();
    void savingOverAFileWithANulByteAsksFirst();
    void failedSaveKeepsTheDeckAndTheFile();
    void importShowsThePreviewAndAppendsAsOneEdit();
    void importOfABinaryOrCardlessFileSaysWhyAndChangesNothing();
    void editorStartsFromTheDrillsDeckInMemory();
    void editsShowInTheDrillAtOnceAndTheDrillsInTheEditor();
    void neitherWindowRevertsTheOther_data();
    void neitherWindowRevertsTheOther();
    void anEditorSaveOverAnOutsideChangeAsks();
    void outsideChangeIsOfferedWhenTheProgramGetsTheFocusBack();
    void menuItemFollowsTheDesignedItemsWithItsOwnShortcut();
    void closingTheEditorLeavesItsChangesWithTheDrill();
    void closingTheMainWindowAsksAboutTheEditorsChangesAndMayStayOpen();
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
                .startsWith(QString::fromUtf8("未修 %1 枚").arg(unlearned)));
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

void DeckEditorTest::checkListsProblemsAndClickingOneGoesToItsCard_data() {
    QTest::addColumn<QByteArray>("deck");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("row");
    // A fault the save mends, gone from the list once it is checked again.
    QTest::addColumn<QString>("mended");
    QTest::newRow("empty question")
        << shiftJisLines({"点検", "9", "12", "q1", "a1", "e1", "", "a2", "e2"})
        << QString::fromUtf8("7 行目: 問題が空です") << 1 << QString::fromUtf8("2 行目");
    QTest::newRow("last card cut short")
        << shiftJisLines({"点検", "0", "12", "q1", "a1", "e1", "q2", "a2", "e2", "q3"})
        << QString::fromUtf8("10 行目: 最後のカード") << 2 << QString::fromUtf8("10 行目");
    QTest::newRow("NUL in the last card")
        << shiftJisLines({"点検", "0", "12", "q1", "a1", "e1", "q2"}) + QByteArray("a\0e", 3)
        << QString::fromUtf8("8 行目: ファイルに NUL") << 1 << QString::fromUtf8("8 行目");
}

void DeckEditorTest::checkListsProblemsAndClickingOneGoesToItsCard() {
    QFETCH(QByteArray, deck);
    QFETCH(QString, fault);
    QFETCH(int, row);
    QFETCH(QString, mended);
    EditorOnFile open(deck);
    open.editor.setCurrentCell({0, Column::Answer});
    open.action("checkDeck").trigger();
    auto* list = open.editor.findChild<QListWidget*>(QStringLiteral("problemsList"));
    QVERIFY(list->isVisible());
    const auto found = list->findItems(fault, Qt::MatchStartsWith);
    QCOMPARE(found.size(), 1);
    emit list->itemActivated(found[0]);
    QCOMPARE(open.editor.currentCell().row, row);

    // The list follows a save.
    open.dialogs.nulAnswers = {true};
    QVERIFY(!list->findItems(mended, Qt::MatchStartsWith).isEmpty());
    QVERIFY(open.editor.saveDeck());
    QVERIFY(list->isVisible());
    QVERIFY(list->findItems(mended, Qt::MatchStartsWith).isEmpty());
}

void DeckEditorTest::partsAreNamedForAScreenReader() {
    EditorOnFile open;
    const auto named = [&](const char* objectName) {
        auto* widget = open.editor.findChild<QWidget*>(QString::fromLatin1(objectName));
        return widget != nullptr ? widget->accessibleName() : QStringLiteral("<none>");
    };
    QCOMPARE(named("cardTable"), QString::fromUtf8("カードの表"));
    QCOMPARE(named("problemsList"), QString::fromUtf8("デッキの点検結果"));
    QCOMPARE(named("hideFindButton"), QString::fromUtf8("検索バーを閉じる"));
    QCOMPARE(named("hideProblemsButton"), QString::fromUtf8("点検結果を閉じる"));

    open.editor.setCurrentCell({2, Column::Answer});
    open.table().edit(open.table().currentIndex());
    auto* cellEditor = open.table().findChild<QLineEdit*>();
    QVERIFY(cellEditor != nullptr);
    QCOMPARE(cellEditor->accessibleName(), QString::fromUtf8("3 枚目の解答"));

    // A note in the status bar reaches the reader as the bar's description.
    open.editor.findChild<QLineEdit*>(QStringLiteral("findField"))
        ->setText(QString::fromUtf8("見つからない"));
    open.editor.findNext();
    QVERIFY(open.editor.statusBar()->accessibleDescription().contains(
        QString::fromUtf8("「見つからない」は見つかりませんでした")));

    const auto tsv =
        testing_support::writeFile(open.folder / "cards.tsv", "q\ta\te\n\tno question\n");
    imports::ImportPreview preview = imports::ImportPreview::parse(core::readWholeFile(tsv));
    const ui::DeckImportDialog dialog(preview, QStringLiteral("cards.tsv"), &open.editor);
    QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("previewCards"))->accessibleName(),
             QString::fromUtf8("取り込むカード"));
    QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("importNotes"))->accessibleName(),
             QString::fromUtf8("変更・省略した行の報告"));
}

void DeckEditorTest::keyboardLeavesTheTableAndKeepsUndoInTheTitleBox() {
    EditorOnFile open;
    QVERIFY(QTest::qWaitForWindowActive(&open.editor));
    QTableView& table = open.table();
    const auto focusAfter = [&](int row, Column column, Qt::Key key,
                                Qt::KeyboardModifiers modifiers) {
        table.setFocus();
        open.editor.setCurrentCell({row, column});
        QTest::keyClick(&table, key, modifiers);
        return QApplication::focusWidget() == &table;
    };
    QVERIFY(focusAfter(1, Column::Question, Qt::Key_Tab, Qt::NoModifier));
    QCOMPARE(open.editor.currentCell().column, Column::Answer);
    QVERIFY(!focusAfter(1, Column::Question, Qt::Key_Tab, Qt::ControlModifier));
    QVERIFY(!focusAfter(4, Column::Explanation, Qt::Key_Tab, Qt::NoModifier));
    QVERIFY(!focusAfter(0, Column::Question, Qt::Key_Backtab, Qt::ShiftModifier));

    open.editor.showFindBar();
    auto* findField = open.editor.findChild<QLineEdit*>(QStringLiteral("findField"));
    QTRY_VERIFY(findField->hasFocus());
    QTest::keyClick(findField, Qt::Key_Escape);
    QVERIFY(!open.editor.findChild<QWidget*>(QStringLiteral("findBar"))->isVisible());

    open.type(0, Column::Answer, QStringLiteral("doggy"));
    auto* title = open.editor.findChild<QLineEdit*>(QStringLiteral("titleField"));
    title->setFocus();
    QTRY_VERIFY(title->hasFocus());
    QTest::keyClick(title, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(open.cell(0, Column::Answer), QStringLiteral("doggy"));
    QTest::keyClicks(title, QStringLiteral("X"));
    QTest::keyClick(title, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(title->text(), QString::fromUtf8("五枚"));
    QCOMPARE(open.cell(0, Column::Answer), QStringLiteral("doggy"));
}

void DeckEditorTest::newDeckIsOfferedUnderItsTitleBesideTheLastDeck() {
    EditorOnFile open;
    open.editor.newDeck();
    QVERIFY(open.editor.document().path().empty());
    open.dialogs.writeAnswers = {std::nullopt};
    QVERIFY(!open.editor.saveDeck());
    QCOMPARE(open.dialogs.writePresets.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(open.dialogs.writePresets.back().string()),
             QString::fromStdString((open.folder / "新しいデッキ.dat").string()));
    // A deck with a file is offered as that file.
    open.dialogs.readAnswers = {open.deckPath};
    open.editor.openDeck();
    open.dialogs.writeAnswers = {std::nullopt};
    QVERIFY(!open.editor.saveDeckAs());
    QCOMPARE(QString::fromStdString(open.dialogs.writePresets.back().string()),
             QString::fromStdString(open.deckPath.string()));
}

void DeckEditorTest::closingWithUnsavedEditsAsks() {
    EditorOnFile open;
    const QByteArray before = readFile(open.deckPath);
    QVERIFY(open.editor.close());
    open.editor.show();

    open.type(0, Column::Question, QStringLiteral("wolf"));
    open.dialogs.unsavedAnswers = {UnsavedAnswer::Cancel};
    QVERIFY(!open.editor.close());
    QVERIFY(open.editor.isVisible());
    QCOMPARE(open.dialogs.unsavedQuestions, std::vector<std::string>{"deck.dat"});

    open.dialogs.unsavedAnswers = {UnsavedAnswer::Save};
    QVERIFY(open.editor.close());
    QVERIFY(readFile(open.deckPath) != before);
    QVERIFY(readFile(open.deckPath).contains("wolf"));

    open.editor.show();
    open.type(0, Column::Question, QStringLiteral("fox"));
    open.dialogs.unsavedAnswers = {UnsavedAnswer::Discard};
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
    using Answer = deck::EditorDialogs::UnencodableAnswer;
    EditorOnFile open;
    const QByteArray before = readFile(open.deckPath);
    open.type(1, Column::Explanation, QString::fromUtf8("笑顔 😀"));
    open.type(3, Column::Question, QString::fromUtf8("\U00020B9Fる"));
    // The wave dash an input method types is Shift-JIS: nothing to ask about it.
    open.type(0, Column::Answer, QString::fromUtf8("\u301C"));
    const QModelIndex smiling = open.model().index(1, static_cast<int>(Column::Explanation));
    QCOMPARE(open.model().data(smiling, Qt::BackgroundRole).value<QColor>(), QColor(255, 200, 200));
    QVERIFY(!open.model().data(open.model().index(0, 1), Qt::ToolTipRole).isValid());

    open.dialogs.unencodableAnswers = {{Answer::Kind::GoTo, 1}};
    QVERIFY(!open.editor.saveDeck());
    QCOMPARE(open.dialogs.unencodableQuestions.size(), std::size_t{1});
    QCOMPARE(open.dialogs.unencodableQuestions[0].size(), std::size_t{2});
    QCOMPARE(open.dialogs.unencodableQuestions[0][0].character, std::string("😀"));
    QCOMPARE(open.dialogs.unencodableQuestions[0][0].cell,
             (std::optional<deck::Cell>({1, Column::Explanation})));
    QCOMPARE(open.dialogs.unencodableQuestions[0][1].character, std::string("\U00020B9F"));
    QCOMPARE(open.editor.currentCell().row, 3);
    QCOMPARE(open.editor.currentCell().column, Column::Question);
    QCOMPARE(readFile(open.deckPath), before);

    // The substitutes are one edit; the question comes again for what is left.
    open.dialogs.unencodableAnswers = {{Answer::Kind::Substitute, -1}, {}};
    QVERIFY(!open.editor.saveDeck());
    QCOMPARE(open.cell(3, Column::Question), QString::fromUtf8("叱る"));
    QCOMPARE(open.dialogs.unencodableQuestions.back().size(), std::size_t{1});
    QCOMPARE(open.action("undo").text(), QString::fromUtf8("元に戻す: 文字の置き換え(&U)"));
    QCOMPARE(readFile(open.deckPath), before);
    QVERIFY(open.editor.document().isModified());

    open.dialogs.unencodableAnswers = {{Answer::Kind::SaveAsUtf8, -1}};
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
    open.dialogs.nulAnswers = {false};
    QVERIFY(!open.editor.saveDeck());
    QCOMPARE(open.dialogs.nulQuestions, 1);
    QCOMPARE(readFile(open.deckPath), before);
    open.dialogs.nulAnswers = {true};
    QVERIFY(open.editor.saveDeck());
    QVERIFY(readFile(open.deckPath).contains("wolf"));
}

void DeckEditorTest::failedSaveKeepsTheDeckAndTheFile() {
    EditorOnFile open;
    open.type(0, Column::Question, QStringLiteral("wolf"));
    open.dialogs.writeAnswers = {open.folder / "no/such/deck.dat"};
    QVERIFY(!open.editor.saveDeckAs());
    QCOMPARE(open.dialogs.failures.size(), 1u);
    QVERIFY(QString::fromStdString(open.dialogs.failures[0])
                .startsWith(QString::fromUtf8("保存できませんでした")));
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
    open.dialogs.importAnswers = {ImportTarget::AppendToDeck};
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
    open.dialogs.importAnswers = {ImportTarget::NewDeck};
    open.action("importCards").trigger();
    QCOMPARE(open.editor.document().cardCount(), 2);
    QVERIFY(open.editor.document().path().empty());
    // An imported deck is unsaved work: closing asks.
    open.dialogs.unsavedAnswers = {UnsavedAnswer::Cancel};
    QVERIFY(!open.editor.close());
    QCOMPARE(open.dialogs.unsavedQuestions, std::vector<std::string>{"無題"});
    // A UTF-8 table whose characters Shift-JIS holds makes a Shift-JIS deck, as a new deck is.
    QCOMPARE(open.editor.document().encoding(), core::TextEncoding::ShiftJis);
}

void DeckEditorTest::importOfABinaryOrCardlessFileSaysWhyAndChangesNothing() {
    EditorOnFile open;
    const auto source = testing_support::writeFile(open.folder / "picture.png",
                                                   std::string_view("\x89PNG\r\n\x1a\n\0\0\0", 11));
    open.dialogs.readAnswers = {source};
    open.action("importCards").trigger();
    QCOMPARE(open.dialogs.failures.size(), 1u);
    QVERIFY(QString::fromStdString(open.dialogs.failures[0])
                .startsWith(QString::fromUtf8("picture.png を取り込めません")));
    QCOMPARE(open.dialogs.importCardsShown, -1);
    QCOMPARE(open.editor.document().cardCount(), 5);
    QVERIFY(!open.editor.document().isModified());

    // A table with no row that makes a card is refused the same way.
    open.dialogs.readAnswers = {
        testing_support::writeFile(open.folder / "cards.csv", "word;meaning\ndog;犬\n")};
    open.action("importCards").trigger();
    QCOMPARE(open.dialogs.failures.size(), 2u);
    QVERIFY(QString::fromStdString(open.dialogs.failures[1])
                .contains(QString::fromUtf8("セミコロン（;）区切りの表は読めません")));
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

void DeckEditorTest::editsShowInTheDrillAtOnceAndTheDrillsInTheEditor() {
    ProgramWithEditor started;
    started.form1().SusumeruClick();
    ui::DeckEditor& editor = started.openEditor();
    auto* title = editor.findChild<QLineEdit*>(QStringLiteral("titleField"));
    title->setText(QString::fromUtf8("新しい題"));
    emit title->editingFinished();
    ProgramWithEditor::type(editor, 0, Column::Question, QStringLiteral("wolf"));
    // The drill stays on its card and shows the edit, without a save.
    QCOMPARE(started.label("Panel4"), QString::fromUtf8("新しい題"));
    QCOMPARE(started.label("Label6"), QStringLiteral("wolf"));

    started.memoriseCardOnShow();
    QCOMPARE(editor.document().unlearnedCount(), 2);
    QCOMPARE(QString::fromStdString(editor.document().cellText({4, Column::Question})),
             QStringLiteral("wolf"));
    QVERIFY(editor.isWindowModified());

    QVERIFY(editor.saveDeck());
    QVERIFY(readFile(started.deckPath).startsWith(shiftJisLines({"新しい題", "2", "12", "猫"})));
    QVERIFY(readFile(started.deckPath).endsWith(shiftJisLines({"wolf", "dog", "e1"})));
    QVERIFY(!editor.isWindowModified());
    QVERIFY(started.form1().windowTitle().endsWith(qtPath(started.deckPath)));
}

void DeckEditorTest::neitherWindowRevertsTheOther_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("file");
    // Each step: "edit N TEXT" in the editor, "esave", "memorise" (the card the drill shows),
    // "next" (the drill's next card), "dsave".
    QTest::newRow("edit, save; memorise, save; edit, save")
        << QStringList{"edit 0 one", "esave", "next", "memorise", "dsave", "edit 0 lion", "esave"}
        << shiftJisLines({"五枚", "2", "12", "lion", "cat", "e2", "鳥", "bird", "e3", "魚", "fish",
                          "e4", "馬", "horse", "e5", "one", "dog", "e1"});
    QTest::newRow("memorise unsaved; edit, save; drill save")
        << QStringList{"next", "memorise", "edit 3 one", "esave", "dsave"}
        << shiftJisLines({"五枚", "2", "12", "猫", "cat", "e2", "鳥", "bird", "e3", "魚", "fish",
                          "e4", "one", "horse", "e5", "犬", "dog", "e1"});
}

void DeckEditorTest::neitherWindowRevertsTheOther() {
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, file);
    ProgramWithEditor started;
    ui::DeckEditor& editor = started.openEditor();
    for (const QString& step : steps) {
        const QStringList words = step.split(' ');
        if (words[0] == "edit") {
            ProgramWithEditor::type(editor, words[1].toInt(), Column::Question, words[2]);
        } else if (words[0] == "esave") {
            QVERIFY(editor.saveDeck());
        } else if (words[0] == "next") {
            started.form1().SusumeruClick();
        } else if (words[0] == "memorise") {
            started.memoriseCardOnShow();
        } else if (words[0] == "dsave") {
            started.drillSave();
        }
    }
    QVERIFY(started.dialogs.outsideChangeQuestions.empty());
    QVERIFY(started.drillDialogs.outsideChangeQuestions.empty());
    QCOMPARE(readFile(started.deckPath), file);
}

void DeckEditorTest::menuItemFollowsTheDesignedItemsWithItsOwnShortcut() {
    ProgramWithEditor started;
    auto* fileMenu = started.form1().findChild<QMenu*>(QStringLiteral("File1"));
    const QList<QAction*> items = fileMenu->actions();
    const auto exit = std::find_if(items.begin(), items.end(), [](QAction* action) {
        return action->objectName() == QStringLiteral("Exit1");
    });
    QVERIFY(exit != items.end() && exit + 1 != items.end());
    QAction* item = *(exit + 1);
    QCOMPARE(item->objectName(), QStringLiteral("DeckEditorItem"));
    QCOMPARE(item->shortcut().toString(), QStringLiteral("Ctrl+Shift+E"));
    started.form1().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&started.form1()));
    QTest::keyClick(&started.form1(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(topLevelWindow<ui::DeckEditor>() != nullptr);
    QVERIFY(topLevelWindow<ui::DeckEditor>()->isVisible());
}

void DeckEditorTest::anEditorSaveOverAnOutsideChangeAsks() {
    ProgramWithEditor started;
    ui::DeckEditor& editor = started.openEditor();
    ProgramWithEditor::type(editor, 0, Column::Question, QStringLiteral("wolf"));
    // A file-sync tool brings a card from another computer.
    const QByteArray synced = fiveCards() + shiftJisLines({"象", "elephant", "e6"});
    testing_support::writeFile(started.deckPath, synced.toStdString());

    started.dialogs.outsideChangeAnswers = {core::OutsideChangeAnswer::Cancel};
    QVERIFY(!editor.saveDeck());
    QCOMPARE(readFile(started.deckPath), synced);
    started.dialogs.outsideChangeAnswers = {core::OutsideChangeAnswer::Reload};
    QVERIFY(!editor.saveDeck());
    QCOMPARE(editor.document().cardCount(), 6);
    // Both windows show the file's deck.
    QCOMPARE(started.form1().drill().state().Deck.count(), 21);
    QCOMPARE(started.dialogs.outsideChangeQuestions.size(), 2u);
}

void DeckEditorTest::outsideChangeIsOfferedWhenTheProgramGetsTheFocusBack() {
    ProgramWithEditor started;
    const QByteArray synced = fiveCards() + shiftJisLines({"象", "elephant", "e6"});
    testing_support::writeFile(started.deckPath, synced.toStdString());
    ModalScript script;
    QString asked;
    script.then<QMessageBox>([&asked](QMessageBox& box) {
        asked = box.text();
        for (QAbstractButton* button : box.buttons()) {
            if (button->text().startsWith(QString::fromUtf8("読み込み直す")))
                button->click();
        }
    });
    started.program->checkDeckOnDisk();
    QVERIFY(script.finished());
    QVERIFY(asked.contains(QStringLiteral("deck.dat")));
    QCOMPARE(started.form1().drill().state().Deck.count(), 21);
    // Told once for each change.
    started.program->checkDeckOnDisk();
}

void DeckEditorTest::closingTheEditorLeavesItsChangesWithTheDrill() {
    ProgramWithEditor started;
    ui::DeckEditor& editor = started.openEditor();
    ProgramWithEditor::type(editor, 0, Column::Question, QStringLiteral("wolf"));
    QVERIFY(editor.close());
    QVERIFY(started.dialogs.unsavedQuestions.empty());
    QCOMPARE(started.form1().drill().state().Deck.peek(3), "wolf");
    QVERIFY(started.form1().isVisible());
}

void DeckEditorTest::closingTheMainWindowAsksAboutTheEditorsChangesAndMayStayOpen() {
    ProgramWithEditor started;
    ui::DeckEditor& editor = started.openEditor();
    editor.findChild<QLineEdit*>(QStringLiteral("titleField"))->setText(QStringLiteral("T"));
    emit editor.findChild<QLineEdit*>(QStringLiteral("titleField"))->editingFinished();
    editor.close();
    started.dialogs.unsavedAnswers = {UnsavedAnswer::Cancel};
    QVERIFY(!started.form1().close());
    QCOMPARE(started.dialogs.unsavedQuestions.size(), 1u);
    // The main window stays, and the editor comes back with the changes asked about.
    QVERIFY(started.form1().isVisible());
    QVERIFY(editor.isVisible());
    QCOMPARE(started.finishedCalls, 0);

    started.dialogs.unsavedAnswers = {UnsavedAnswer::Save};
    QVERIFY(started.form1().close());
    QVERIFY(readFile(started.deckPath).startsWith("T\r\n"));
    QTRY_COMPARE(started.finishedCalls, 1);
    QVERIFY(!editor.isVisible());
}

REGISTER_UI_TEST(DeckEditorTest);
#include "DeckEditorTest.moc"
