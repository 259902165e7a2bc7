// The main window's commands through its real buttons, menus, keys and dialogs.
#include "ModalScript.h"
#include "QtPath.h"
#include "ShiftJisText.h"
#include "StartedProgram.h"
#include "TestRegistry.h"
#include "ui/Fonts.h"
#include "ui/PelnaroApplication.h"
#include "ui/Program.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using ui::Program;

namespace {

// Types the name into the dialog's name field and confirms it, as the dialog's own button does.
// A file still selected in the list (the preset, once the folder has been read) would win over
// the typed name, as it does for a user who clicks a file after typing.
void chooseFile(QFileDialog& dialog, const QString& path) {
    dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"))->clearSelection();
    // The path goes in whole and not key by key. fileNameEdit and listView are child names of Qt's
    // own file dialog, so these lookups depend on the program not using the native one.
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
    // QFileDialog declares accept() protected while QDialog has it public. The cast gets past
    // that, and because accept() is virtual the file dialog's own checks of the name still run.
    static_cast<QDialog&>(dialog).accept();
}

// Three header lines are followed by three lines per card: question, answer, explanation. The
// tests compare these texts literally, and one of them compares the whole byte array with the file
// on disk, so a change here has to be carried into their expectations. Card 2 holds markup on
// purpose.
QByteArray cardDeck() {
    return shiftJisLines({"構文テスト", "3", "12",                               // header
                          "I am a student.", "私は学生です。", "be動詞",         // card 1
                          "<b>x</b>", "<img src=\"file:///no/such.png\">", "E2", // card 2
                          "Q3", "A3", "E3"});                                    // card 3
}

// A started program with a deck in its folder, its main window active.
class ProgramWithDeck : public StartedProgram {
public:
    // With a user file, its first line becomes the window title and its third the text Label6
    // shows before a deck is loaded. With false the base gets no file at all, and start-up then
    // reports two errors, which the caller has to be ready to answer.
    explicit ProgramWithDeck(bool withUserFile = true)
        : StartedProgram(withUserFile ? std::optional<QByteArray>("Title\r\n5103\r\nPrompt\r\n")
                                      : std::nullopt) {
        // The base class is complete by now, so its folder exists. The deck is written as raw
        // Shift-JIS bytes.
        deckPath =
            qtPath(testing_support::writeFile(folder / "cards.dat", cardDeck().toStdString()));
        // This merely requests activation, which the window system grants later. Tests that depend
        // on focus therefore wait with qWaitForWindowActive first.
        form().activateWindow();
    }

    ui::TForm1& form() { return form1(); }
    QString text(const char* label) { return find<QLabel>(label).text(); }
    // A click on a disabled button does nothing in Qt, so a command that is wrongly disabled shows
    // up in the caller's next comparison, not here.
    void click(const char* button) { find<QPushButton>(button).click(); }
    void choose(const char* item) { find<QAction>(item).trigger(); }
    // A key pressed in the main window, which a closed dialog may have left inactive.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        if (QApplication::activeWindow() != &form()) {
            form().activateWindow();
            // A failed QVERIFY returns from this helper, not from the test. The failure is
            // recorded and the key is not sent, but the test function runs on.
            QVERIFY(QTest::qWaitForWindowActive(&form()));
        }
        // The key goes to the widget with the focus, as a real one would, so an edit field gets
        // its chance to claim it before the menu shortcuts do. The form is the fallback when
        // nothing has the focus.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &form(), key, modifiers);
    }

    // Loads the deck through the open dialog, as a user would.
    bool load(const QString& path) {
        // The script has to be in place before the click, because the dialog is answered while the
        // click is still being handled. The result says that the dialog was answered, not that the
        // deck was good: a deck that ends in an error box still gives true.
        ModalScript script;
        script.then<QFileDialog>([&](QFileDialog& dialog) { chooseFile(dialog, path); });
        click("Yomikomi");
        return script.finished();
    }

    // Everything a command could change, to see that one changed nothing.
    QStringList snapshot() {
        // The list holds 17 strings: the title, then text and visibility for eight labels. When a
        // comparison reports a differing index, that leads to the label: index 7, for example, is
        // the text of zmon.
        QStringList state{form().windowTitle()};
        for (const char* label :
             {"Label4", "nmon", "kmon", "zmon", "Label6", "Label9", "Label1", "Panel4"})
            state << text(label) << QString::number(find<QLabel>(label).isVisible());
        return state;
    }

    QString deckPath;
};

} // namespace

// Qt Test runs the private slots one after another, and a slot whose name ends in _data fills the
// table for the slot it is named after. Each test starts a program of its own, so no deck, font or
// timer state carries over between them.
class MainWindowCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void loadsThroughTheOpenDialog();
    void retryAfterAFileThatCannotBeOpened();
    void enterAtStartOpensTheLoadDialog();
    void buttonsAndShortcutsReachTheirCommands();
    void everyTriggerReachesItsCommand_data();
    void everyTriggerReachesItsCommand();
    void menuShortcutsWinInThePeriodBox();
    void keysWithoutACommandChangeNothing();
    void memorisedQuestionAnsweredYesAndNo();
    void deckMarkupShowsAsText();
    void timerButtonCaptionFollowsTheToggle();
    void fontDialogCancelAndConfirm();
    void fontDialogOffersTheColour();
    void failingAutoAdvanceShowsOneBoxAtATime();
    void noTickRunsWhileAnErrorBoxIsOpen();
    void everyWayOutEndsWithoutAQuestion_data();
    void everyWayOutEndsWithoutAQuestion();
};

void MainWindowCommandsTest::loadsThroughTheOpenDialog() {
    ProgramWithDeck started;
    ModalScript script;
    script.then<QFileDialog>([&](QFileDialog& dialog) {
        // The checks come before the file is chosen. A failed one leaves just this lambda, so the
        // dialog would not get its file from this step.
        QCOMPARE(dialog.objectName(), "OpenDialog1");
        QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
        // AnyFile lets a name through that does not exist. With ExistingFile the dialog would
        // refuse it itself, and the program's own retry box could not be reached.
        QCOMPARE(dialog.fileMode(), QFileDialog::AnyFile);
        // Qt appends this to a name typed without a suffix, so "cards" would become "cards.dat".
        QCOMPARE(dialog.defaultSuffix(), "dat");
        // These are half-width katakana, where a voiced sound takes two characters (ﾃ and ﾞ). The
        // comparison is by character, so the full-width spelling would not match.
        QCOMPARE(dialog.nameFilters(), (QStringList{"ﾃﾞｰﾀ(*.dat)", "ﾃｷｽﾄ(*.txt)"}));
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
        chooseFile(dialog, started.deckPath);
    });
    started.choose("Open1");

    QVERIFY(script.finished());
    QCOMPARE(started.form().windowTitle(), "Title - " + started.deckPath);
    QCOMPARE(started.text("Panel4"), "構文テスト");
    QCOMPARE(started.text("Label6"), "構文テスト");
    // A load stops ahead of the first card: the number is 0 and the question box shows the deck's
    // title. The first step forward then gives card 1.
    QCOMPARE(started.text("Label4"), "第 0 問");
    QCOMPARE(started.text("nmon"), "未修 3");
    QCOMPARE(started.text("zmon"), "総数 3");
    QVERIFY(started.find<QPushButton>("Susumeru").isEnabled());
    QVERIFY(started.find<QPushButton>("BitBtn2").isEnabled());
    QVERIFY(started.find<QAction>("Modoru").isEnabled());
    QCOMPARE(started.find<QLabel>("Label6").font().pointSize(), 12);
    QCOMPARE(started.find<QLabel>("Label9").font().pointSize(), 10);
    // The expected family is taken from designFont and not written out, so the test follows
    // whatever family that function yields.
    QCOMPARE(started.find<QLabel>("Label6").font().family(),
             ui::designFont(ui::kGothic, 12).family());
}

void MainWindowCommandsTest::retryAfterAFileThatCannotBeOpened() {
    ProgramWithDeck started;
    // The file is never created, so the open has to fail after the dialog has accepted the name.
    const QString missing = qtPath(started.folder / "missing.dat");
    ModalScript script;
    script.then<QFileDialog>([&](QFileDialog& dialog) { chooseFile(dialog, missing); });
    script.then<QMessageBox>([&](QMessageBox& box) {
        QCOMPARE(box.windowTitle(), "ok");
        QCOMPARE(box.text(), "ﾌｧｲﾙ " + missing + " は開けません");
        QCOMPARE(box.icon(), QMessageBox::NoIcon);
        QCOMPARE(box.standardButtons(), QMessageBox::Retry | QMessageBox::Cancel);
        QCOMPARE(box.defaultButton(), box.button(QMessageBox::Retry));
        press(box, QMessageBox::Retry);
    });
    script.then<QFileDialog>([&](QFileDialog& dialog) {
        // The retry brings the dialog back with the failed name already filled in. Rejecting it is
        // what ends the round of dialog and box.
        QCOMPARE(dialog.selectedFiles(), QStringList{missing});
        dialog.reject();
    });
    started.click("Yomikomi");

    QVERIFY(script.finished());
    // The title without a path, the start-up prompt and the disabled button together show that the
    // failed attempt left the program as it was before any load.
    QCOMPARE(started.form().windowTitle(), "Title");
    QCOMPARE(started.text("Label6"), "Prompt");
    QVERIFY(!started.find<QPushButton>("Susumeru").isEnabled());
}

void MainWindowCommandsTest::enterAtStartOpensTheLoadDialog() {
    ProgramWithDeck started;
    // Without an active window there is no focus widget, so the next check would fail on a null
    // pointer if it ran too early.
    QVERIFY(QTest::qWaitForWindowActive(&started.form()));
    QCOMPARE(QApplication::focusWidget(), &started.find<QPushButton>("Yomikomi"));
    ModalScript script;
    bool opened = false;
    script.then<QFileDialog>([&](QFileDialog& dialog) {
        opened = true;
        dialog.reject();
    });
    // key() adds Ctrl unless told otherwise, hence the explicit NoModifier for a plain Enter.
    started.key(Qt::Key_Return, Qt::NoModifier);
    QVERIFY(opened);
}

void MainWindowCommandsTest::buttonsAndShortcutsReachTheirCommands() {
    ProgramWithDeck started;
    QVERIFY(QTest::qWaitForWindowActive(&started.form()));
    QVERIFY(started.load(started.deckPath));

    started.click("Susumeru");
    QCOMPARE(started.text("Label4"), "第 1 問");
    QCOMPARE(started.text("Label6"), "I am a student.");
    QVERIFY(!started.find<QLabel>("Label9").isVisible());
    started.click("Miru");
    QVERIFY(started.find<QLabel>("Label9").isVisible());
    QCOMPARE(started.text("Label9"), "私は学生です。");

    // The card numbers run 1, 2, 1, 2, 1: Ctrl+D steps forward, Ctrl+R steps back and Ctrl+G goes
    // to the first card.
    started.key(Qt::Key_D);
    QCOMPARE(started.text("Label4"), "第 2 問");
    started.key(Qt::Key_R);
    QCOMPARE(started.text("Label4"), "第 1 問");
    started.key(Qt::Key_D);
    started.key(Qt::Key_G);
    QCOMPARE(started.text("Label4"), "第 1 問");
    started.key(Qt::Key_A); // from the load's mode to the one that shows the explanation
    QVERIFY(!started.find<QLabel>("Label9").isVisible());
    QVERIFY(started.find<QLabel>("Label1").isVisible());
    // Ctrl+W exchanges the two sides, so the question box now shows card 1's answer.
    started.key(Qt::Key_W);
    QCOMPARE(started.text("Label6"), "私は学生です。");
}

using Step = std::function<void(ProgramWithDeck&)>;

void MainWindowCommandsTest::everyTriggerReachesItsCommand_data() {
    // Qt Test compares the type of each value streamed into a row with the type of its column. A
    // bare lambda has a type of its own, which is why the rows wrap theirs in Step or Check.
    QTest::addColumn<Step>("trigger");
    QTest::addColumn<std::function<bool(ProgramWithDeck&)>>("reached");

    // Each runs on card 3 of the test deck, in the mode the load leaves.
    const auto viewModeCycled = [](ProgramWithDeck& started) {
        // Button1 and Button2 both make Label1 visible. What tells them apart is Button2 itself,
        // which the mode change disables and its own command leaves enabled.
        return started.find<QLabel>("Label1").isVisible() &&
               !started.find<QPushButton>("Button2").isEnabled();
    };
    const auto swapped = [](ProgramWithDeck& started) { return started.text("Label6") == "A3"; };
    const auto onCard = [](const char* caption) {
        // The captures hold bare char pointers that are used after this function has returned.
        // That works because the rows pass string literals, which live as long as the program.
        return std::function<bool(ProgramWithDeck&)>(
            [caption](ProgramWithDeck& started) { return started.text("Label4") == caption; });
    };
    const auto click = [](const char* button) {
        return Step([button](ProgramWithDeck& started) { started.click(button); });
    };
    const auto choose = [](const char* item) {
        return Step([item](ProgramWithDeck& started) { started.choose(item); });
    };
    using Check = std::function<bool(ProgramWithDeck&)>;

    QTest::newRow("Button1") << click("Button1") << Check(viewModeCycled);
    QTest::newRow("K8 runs Button1Click") << choose("K8") << Check(viewModeCycled);
    QTest::newRow("Button2") << click("Button2") << Check([](ProgramWithDeck& started) {
        return started.find<QLabel>("Label1").isVisible() &&
               started.find<QPushButton>("Button2").isEnabled();
    });
    QTest::newRow("Miru") << click("Miru") << Check([](ProgramWithDeck& started) {
        return started.find<QLabel>("Label9").isVisible();
    });
    QTest::newRow("Button6") << click("Button6") << Check(swapped);
    QTest::newRow("K4") << choose("K4") << Check(swapped);
    // Starting from card 3, one step back gives 2 and the jump to the start gives 1. From card 2
    // both would end on card 1 and the rows could not tell them apart.
    QTest::newRow("Modoru") << choose("Modoru") << onCard("第 2 問");
    QTest::newRow("K5") << choose("K5") << onCard("第 1 問");
    QTest::newRow("N4") << choose("N4") << Check([](ProgramWithDeck& started) {
        return started.find<QAction>("N4").isChecked();
    });
    QTest::newRow("N2") << choose("N2") << Check([](ProgramWithDeck& started) {
        return started.form().drill().state().TimerOn == 1;
    });
    QTest::newRow("N3") << Step([](ProgramWithDeck& started) {
        // The auto-advance is started first. Otherwise TimerOn could already be 0 and the row
        // would pass without N3 having done anything.
        started.click("BitBtn2");
        started.choose("N3");
    }) << Check([](ProgramWithDeck& started) {
        return started.form().drill().state().TimerOn == 0;
    });
}

void MainWindowCommandsTest::everyTriggerReachesItsCommand() {
    QFETCH(Step, trigger);
    QFETCH(std::function<bool(ProgramWithDeck&)>, reached);

    ProgramWithDeck started;
    QVERIFY(started.load(started.deckPath));
    // The load leaves the deck at number 0, so three steps reach card 3. The comparison after the
    // loop confirms the starting point before the trigger runs.
    for (int card = 1; card <= 3; ++card)
        started.click("Susumeru");
    QCOMPARE(started.text("Label4"), "第 3 問");

    trigger(started);
    QVERIFY(reached(started));
}

void MainWindowCommandsTest::menuShortcutsWinInThePeriodBox() {
    ProgramWithDeck started;
    QVERIFY(QTest::qWaitForWindowActive(&started.form()));
    QVERIFY(started.load(started.deckPath));
    QComboBox& period = started.find<QComboBox>("ComboBox1");
    // The load's dialog may have taken the activation with it, and the period box cannot become
    // the focus widget until the main window is active again.
    started.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&started.form()));
    period.setFocus();
    QCOMPARE(QApplication::focusWidget(), &period);

    started.key(Qt::Key_D);
    QCOMPARE(started.text("Label4"), "第 1 問");
    // Ctrl+A in an edit field normally selects all. Label1 becoming visible shows that the menu
    // command got the key instead.
    started.key(Qt::Key_A); // an edit field's own key, here the view mode command's
    QVERIFY(started.find<QLabel>("Label1").isVisible());
    started.key(Qt::Key_Return, Qt::NoModifier);
    QCOMPARE(started.text("Label4"), "第 2 問");
    // Enter in an editable combo box can add the typed text to its list. The count of 5 and the
    // unchanged text show that it went to the step from card 1 to card 2 and did nothing to the
    // box.
    QCOMPARE(period.count(), 5);
    QCOMPARE(period.currentText(), "5");

    // What the user types is the period, never completed to a listed item.
    period.clearEditText();
    QTest::keyClicks(&period, "1");
    QCOMPARE(period.currentText(), "1");
}

void MainWindowCommandsTest::keysWithoutACommandChangeNothing() {
    ProgramWithDeck started;
    QVERIFY(QTest::qWaitForWindowActive(&started.form()));
    QVERIFY(started.load(started.deckPath));
    // The snapshot is taken on card 1 and not right after the load, so a stray step in either
    // direction would show in the number and the question.
    started.click("Susumeru");
    const QStringList before = started.snapshot();

    started.key(Qt::Key_E);
    started.key(Qt::Key_F);
    started.choose("K3");
    started.key(Qt::Key_Escape, Qt::NoModifier);

    QCOMPARE(started.snapshot(), before);
    // Escape would close a dialog, so the form is also checked to be still open.
    QVERIFY(started.form().isVisible());
}

void MainWindowCommandsTest::memorisedQuestionAnsweredYesAndNo() {
    ProgramWithDeck started;
    QVERIFY(started.load(started.deckPath));
    started.click("Susumeru");

    ModalScript script;
    script.then<QMessageBox>([&](QMessageBox& box) {
        QCOMPARE(box.windowTitle(), "移動");
        QCOMPARE(box.text(), "I am a student. を末尾に移動します。");
        QCOMPARE(box.standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // No is answered first because it must leave everything in place, which lets the same card
        // be asked about again. Yes first would already have moved on to another card.
        press(box, QMessageBox::No);
    });
    script.then<QMessageBox>([&](QMessageBox& box) { press(box, QMessageBox::Yes); });

    started.click("Sakujo");
    QCOMPARE(started.text("nmon"), "未修 3");
    QCOMPARE(started.text("Label6"), "I am a student.");
    started.click("Sakujo");
    QVERIFY(script.finished());
    // One card goes from one count to the other, 3 and 0 becoming 2 and 1, and the display moves
    // on to card 2's question.
    QCOMPARE(started.text("nmon"), "未修 2");
    QCOMPARE(started.text("kmon"), "完了 1");
    QCOMPARE(started.text("Label6"), "<b>x</b>");
}

void MainWindowCommandsTest::deckMarkupShowsAsText() {
    ProgramWithDeck started;
    QVERIFY(started.load(started.deckPath));
    started.click("Susumeru");
    started.click("Susumeru");
    started.click("Miru");

    QLabel& question = started.find<QLabel>("Label6");
    QLabel& answer = started.find<QLabel>("Label9");
    // This guards the test itself: Qt must take the text for rich text, or the plain-text checks
    // below would prove nothing. A label left on its default AutoText would show a bold x without
    // the tags.
    QVERIFY(Qt::mightBeRichText(question.text()));
    QCOMPARE(question.text(), "<b>x</b>");
    QCOMPARE(question.textFormat(), Qt::PlainText);
    QCOMPARE(answer.text(), "<img src=\"file:///no/such.png\">");
    QCOMPARE(answer.textFormat(), Qt::PlainText);

    ModalScript script;
    script.then<QMessageBox>([&](QMessageBox& box) {
        // A message box also guesses its format by default, and this one quotes the question from
        // the deck, so it needs the plain format as well.
        QCOMPARE(box.textFormat(), Qt::PlainText);
        QCOMPARE(box.text(), "<b>x</b> を末尾に移動します。");
        press(box, QMessageBox::Cancel);
    });
    started.click("Sakujo");
    QVERIFY(script.finished());
}

void MainWindowCommandsTest::timerButtonCaptionFollowsTheToggle() {
    ProgramWithDeck started;
    QVERIFY(started.load(started.deckPath));
    started.click("BitBtn2");
    // The caption names what the next click will do: TimerStop while the auto-advance runs,
    // TimerStart once it is off.
    QCOMPARE(started.find<QPushButton>("BitBtn2").text(), "TimerStop");
    started.click("BitBtn2");
    QCOMPARE(started.find<QPushButton>("BitBtn2").text(), "TimerStart");
}

void MainWindowCommandsTest::fontDialogCancelAndConfirm() {
    ProgramWithDeck started;
    const QFont box1Font = started.find<QLabel>("Label6").font();
    // Family, size and underline all differ from what the labels start with, so each can be
    // followed separately. The family has to be available to Qt, since the dialog offers the fonts
    // it finds.
    QFont chosen(QStringLiteral("IPAGothic"), 20);
    chosen.setUnderline(true);

    ModalScript script;
    script.then<QFontDialog>([&](QFontDialog& dialog) {
        QCOMPARE(dialog.objectName(), "FontDialog1");
        QVERIFY(dialog.testOption(QFontDialog::DontUseNativeDialog));
        // The dialog opens with a font of its own, not with that of the label being changed. The
        // three commands below share it, so the steps have to run in this order: cancel, confirm,
        // look.
        QCOMPARE(dialog.currentFont().pointSize(), 9);
        dialog.setCurrentFont(chosen);
        dialog.reject();
    });
    script.then<QFontDialog>([&](QFontDialog& dialog) {
        QCOMPARE(dialog.currentFont().pointSize(), 9); // a cancel keeps the dialog's own font
        dialog.setCurrentFont(chosen);
        dialog.accept();
    });
    script.then<QFontDialog>([&](QFontDialog& dialog) {
        QCOMPARE(dialog.currentFont().family(), "IPAGothic"); // the font confirmed last
        QCOMPARE(dialog.currentFont().pointSize(), 20);
        dialog.reject();
    });

    started.choose("K10");
    // The cancelled dialog had the new font selected, so an unchanged Label6 shows that the
    // selection alone applies nothing.
    QCOMPARE(started.find<QLabel>("Label6").font(), box1Font);
    QCOMPARE(ui::fontColour(started.find<QLabel>("Label6")), ui::colours::black);
    started.choose("K11");
    QLabel& box2 = started.find<QLabel>("Label9");
    QCOMPARE(box2.font().family(), "IPAGothic");
    QCOMPARE(box2.font().pointSize(), 20);
    QVERIFY(box2.font().underline());
    QCOMPARE(ui::fontColour(box2), ui::windowTextColour());
    started.choose("K1");
    QVERIFY(script.finished());
    QCOMPARE(ui::fontColour(started.find<QLabel>("Label1")), ui::colours::navy);

    // A load sets the size and leaves the chosen face and style.
    QVERIFY(started.load(started.deckPath));
    QCOMPARE(box2.font().family(), "IPAGothic");
    // The load brings the size from 20 back to 10.
    QCOMPARE(box2.font().pointSize(), 10);
    QVERIFY(box2.font().underline());
}

void MainWindowCommandsTest::fontDialogOffersTheColour() {
    ProgramWithDeck started;
    const auto chooseColour = [](QFontDialog& dialog, const QColor& colour) {
        auto* list = dialog.findChild<QComboBox*>(QStringLiteral("FontColour"));
        QVERIFY(list != nullptr);
        // The entry is found by the colour stored with it, not by its caption. A colour that is
        // not in the list gives index -1, which leaves no entry selected.
        list->setCurrentIndex(list->findData(QVariant::fromValue(colour)));
    };
    const auto shownColour = [](QFontDialog& dialog) {
        return dialog.findChild<QComboBox*>(QStringLiteral("FontColour"))
            ->currentData()
            .value<QColor>();
    };

    ModalScript script;
    script.then<QFontDialog>([&](QFontDialog& dialog) {
        QCOMPARE(shownColour(dialog), ui::windowTextColour());
        chooseColour(dialog, ui::colours::navy);
        dialog.accept();
    });
    script.then<QFontDialog>([&](QFontDialog& dialog) {
        QCOMPARE(shownColour(dialog), ui::colours::navy); // the colour confirmed last
        chooseColour(dialog, ui::colours::red);
        dialog.reject();
    });
    // This step touches nothing before accepting, so the colour Label9 receives is the one the
    // dialog remembered: navy from the first step, not the red that was cancelled.
    script.then<QFontDialog>([&](QFontDialog& dialog) { dialog.accept(); });

    started.choose("K1");
    QCOMPARE(ui::fontColour(started.find<QLabel>("Label1")), ui::colours::navy);
    started.choose("K10");
    QCOMPARE(ui::fontColour(started.find<QLabel>("Label6")), ui::colours::black);
    started.choose("K11");
    QVERIFY(script.finished());
    QCOMPARE(ui::fontColour(started.find<QLabel>("Label9")), ui::colours::navy);
}

void MainWindowCommandsTest::failingAutoAdvanceShowsOneBoxAtATime() {
    // The pointer lets the program be created while the first recorder is listening and live on
    // after that recorder is gone, so its two start-up errors do not count among those recorded
    // later.
    std::unique_ptr<ProgramWithDeck> started;
    {
        ErrorBoxRecorder startUpErrors; // no user file: two boxes, and the timer button stays on
        started = std::make_unique<ProgramWithDeck>(false);
        QCOMPARE(startUpErrors.texts.size(), 2);
    }
    QComboBox& period = started->find<QComboBox>("ComboBox1");
    period.setEditText(QStringLiteral("1"));
    // A short interval makes the timer fire repeatedly while one box is still open, which is the
    // situation under test.
    started->find<QTimer>("Timer1").setInterval(10);

    // Without a deck every advance fails. Each box stays open for many periods.
    ErrorBoxRecorder recorder(200);
    recorder.beforeClosing = [&](QMessageBox&) {
        // Setting the period to 0 before the second box closes stops the series, so the expected
        // count is exactly 2.
        if (recorder.texts.size() == 2)
            period.setEditText(QStringLiteral("0")); // never advances
    };
    started->click("BitBtn2");
    QTRY_COMPARE(recorder.texts.size(), 2);
    // The pause keeps events running a little longer, giving a surplus or overlapping box time to
    // appear before the counts are checked.
    QTest::qWait(100);

    QCOMPARE(recorder.texts.size(), 2);
    QCOMPARE(recorder.mostOpenAtOnce, 1);
    QCOMPARE(recorder.texts.first(), "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (1)");
}

void MainWindowCommandsTest::noTickRunsWhileAnErrorBoxIsOpen() {
    ProgramWithDeck started;
    const QString shortDeck =
        qtPath(testing_support::writeFile(started.folder / "short.dat", "title\r\n1\r\n"));
    // A complete deck is loaded first, so that the auto-advance is already running when the short
    // one is opened.
    QVERIFY(started.load(started.deckPath));
    QComboBox& period = started.find<QComboBox>("ComboBox1");
    period.setEditText(QStringLiteral("1"));
    started.find<QTimer>("Timer1").setInterval(10);
    started.click("BitBtn2");

    // The short deck ends its load in an error box, with the auto-advance running behind it. A
    // tick would read the period box anew.
    ErrorBoxRecorder recorder(200);
    // The start value of -1 matches neither period used here, so the final comparison also fails
    // if the closing hook never ran.
    int periodReadWhileOpen = -1;
    recorder.whenOpened = [&](QMessageBox&) { period.setEditText(QStringLiteral("3")); };
    recorder.beforeClosing = [&](QMessageBox&) {
        // The period was 1 when the timer started and the box now says 3. A tick during the error
        // would have copied the 3 into TimerSeconds, so a 1 here means none ran.
        periodReadWhileOpen = started.form().drill().state().TimerSeconds;
        period.setEditText(QStringLiteral("0"));
    };
    QVERIFY(started.load(shortDeck));

    // The short deck has two lines, at indexes 0 and 1, and the load fails on asking for index 2.
    QCOMPARE(recorder.texts, QStringList{"ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (2)"});
    QCOMPARE(periodReadWhileOpen, 1);
}

void MainWindowCommandsTest::everyWayOutEndsWithoutAQuestion_data() {
    QTest::addColumn<std::function<void(ProgramWithDeck&)>>("leave");
    QTest::newRow("Exit1 by Ctrl+X") << std::function<void(ProgramWithDeck&)>(
        [](ProgramWithDeck& started) { started.key(Qt::Key_X); });
    QTest::newRow("BitBtn1") << std::function<void(ProgramWithDeck&)>(
        [](ProgramWithDeck& started) { started.click("BitBtn1"); });
    QTest::newRow("Alt+C") << std::function<void(ProgramWithDeck&)>(
        [](ProgramWithDeck& started) { started.key(Qt::Key_C, Qt::AltModifier); });
    QTest::newRow("close box") << std::function<void(ProgramWithDeck&)>(
        [](ProgramWithDeck& started) { started.form().close(); });
}

void MainWindowCommandsTest::everyWayOutEndsWithoutAQuestion() {
    QFETCH(std::function<void(ProgramWithDeck&)>, leave);

    ProgramWithDeck started;
    QVERIFY(QTest::qWaitForWindowActive(&started.form()));
    QVERIFY(started.load(started.deckPath));
    started.choose("K7"); // the about box open does not keep the program going
    // The about box may have taken the activation, and the ways out by key need the main window
    // active.
    started.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&started.form()));
    started.click("Susumeru");
    // Marking a card as memorised first makes sure there is changed progress, the case in which a
    // program might ask before leaving.
    ModalScript memorise;
    memorise.then<QMessageBox>([](QMessageBox& box) { press(box, QMessageBox::Yes); });
    started.click("Sakujo");
    QVERIFY(memorise.finished());
    // The spy has to exist before the program is left, because it records just the signals sent
    // after its creation.
    QSignalSpy closed(&started.form(), &ui::TForm1::closed);

    ModalScript noQuestion;
    bool asked = false;
    // QWidget accepts any kind of modal window. This step is expected not to run, so finished() is
    // not checked; if a window does appear, closing it keeps the test from hanging.
    noQuestion.then<QWidget>([&](QWidget& modal) {
        asked = true;
        modal.close();
    });
    leave(started);

    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(!started.form().isVisible());
    QVERIFY(!asked);
    QFile deck(started.deckPath);
    QVERIFY(deck.open(QIODevice::ReadOnly));
    // The file is read without text translation and compared byte for byte, line ends included:
    // moving a card to the end changes the running deck and not the file.
    QCOMPARE(deck.readAll(), cardDeck());
}

REGISTER_UI_TEST(MainWindowCommandsTest);
#include "MainWindowCommandsTest.moc"
