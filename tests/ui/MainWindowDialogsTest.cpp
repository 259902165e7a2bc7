// The main window's dialogs and message boxes as the user answers them: open, font, the
// memorised question and the errors of the auto-advance.
#include "ModalScript.h"
#include "ProgramWithDeck.h"
#include "QtPath.h"
#include "StartedProgram.h"
#include "TestRegistry.h"
#include "ui/Program.h"
#include "ui/drill/Fonts.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Drives the main window's modal dialogs and checks what each answer leaves behind in the labels,
// fonts and timer state. Each test starts its own program and queues the answers in a ModalScript,
// or attaches an ErrorBoxRecorder, before triggering the command, because the dialog is answered
// while that command is still running. The answers are used in the order they were queued, so they
// must match the order of the triggers. Checks inside an answer return from its lambda alone; the
// test goes on, and script.finished() then tells whether the queued answers were used.
class MainWindowDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void loadsThroughTheOpenDialog();
    void retryAfterAFileThatCannotBeOpened();
    void enterAtStartOpensTheLoadDialog();
    void memorisedQuestionAnsweredYesAndNo();
    void fontDialogCancelAndConfirm();
    void fontDialogOffersTheColour();
    void failingAutoAdvanceShowsOneBoxAtATime();
    void noTickRunsWhileAnErrorBoxIsOpen();
};

void MainWindowDialogsTest::loadsThroughTheOpenDialog() {
    ProgramWithDeck started;
    ModalScript script;
    script.then<QFileDialog>([&](QFileDialog& dialog) {
        QCOMPARE(dialog.objectName(), "OpenDialog1");
        QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
        // The dialog must accept names of files that do not exist, since the program reports those
        // itself with a box that offers a retry.
        QCOMPARE(dialog.fileMode(), QFileDialog::AnyFile);
        QCOMPARE(dialog.defaultSuffix(), "dat");
        QCOMPARE(dialog.nameFilters(), (QStringList{"ﾃﾞｰﾀ(*.dat)", "ﾃｷｽﾄ(*.txt)"}));
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
        chooseFile(dialog, started.deckPath);
    });
    started.choose("Open1");

    QVERIFY(script.finished());
    // The user file supplies the part before the dash and the load adds the path. Before a load
    // the title is "Title" alone.
    QCOMPARE(started.form().windowTitle(), "Title - " + started.deckPath);
    QCOMPARE(started.text("Panel4"), "構文テスト");
    QCOMPARE(started.text("Label6"), "構文テスト");
    // Number 0 means that the deck is loaded but no card is shown yet, which is why Label6 still
    // has the deck's title.
    QCOMPARE(started.text("Label4"), "第 0 問");
    QCOMPARE(started.text("nmon"), "未修 3");
    QCOMPARE(started.text("zmon"), "総数 3");
    QVERIFY(started.find<QPushButton>("Susumeru").isEnabled());
    QVERIFY(started.find<QPushButton>("BitBtn2").isEnabled());
    QVERIFY(started.find<QAction>("Modoru").isEnabled());
    QCOMPARE(started.find<QLabel>("Label6").font().pointSize(), 12);
    QCOMPARE(started.find<QLabel>("Label9").font().pointSize(), 10);
    QCOMPARE(started.find<QLabel>("Label6").font().family(),
             ui::designFont(ui::kGothic, 12).family());
}

void MainWindowDialogsTest::retryAfterAFileThatCannotBeOpened() {
    ProgramWithDeck started;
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
        // After Retry the dialog opens with the failed path still in it, so the user can correct
        // the name and need not start again.
        QCOMPARE(dialog.selectedFiles(), QStringList{missing});
        dialog.reject();
    });
    started.click("Yomikomi");

    QVERIFY(script.finished());
    // These three checks describe the state before any load, so the failed open has changed
    // nothing.
    QCOMPARE(started.form().windowTitle(), "Title");
    QCOMPARE(started.text("Label6"), "Prompt");
    QVERIFY(!started.find<QPushButton>("Susumeru").isEnabled());
}

void MainWindowDialogsTest::enterAtStartOpensTheLoadDialog() {
    ProgramWithDeck started;
    QVERIFY(QTest::qWaitForWindowActive(&started.form()));
    // Enter works here because the load button has the focus at start. The wait above is needed,
    // as an inactive window has no focus widget.
    QCOMPARE(QApplication::focusWidget(), &started.find<QPushButton>("Yomikomi"));
    ModalScript script;
    bool opened = false;
    script.then<QFileDialog>([&](QFileDialog& dialog) {
        // The flag is set inside the dialog step, so it proves that the key press really opened a
        // file dialog.
        opened = true;
        dialog.reject();
    });
    started.key(Qt::Key_Return, Qt::NoModifier);
    QVERIFY(opened);
}

void MainWindowDialogsTest::memorisedQuestionAnsweredYesAndNo() {
    ProgramWithDeck started;
    QVERIFY(started.load(started.deckPath));
    started.click("Susumeru");

    ModalScript script;
    script.then<QMessageBox>([&](QMessageBox& box) {
        QCOMPARE(box.windowTitle(), "移動");
        QCOMPARE(box.text(), "I am a student. を末尾に移動します。");
        QCOMPARE(box.standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The first answer must leave card 1 on display, or the second click would ask about a
        // different card.
        press(box, QMessageBox::No);
    });
    script.then<QMessageBox>([&](QMessageBox& box) { press(box, QMessageBox::Yes); });

    started.click("Sakujo");
    QCOMPARE(started.text("nmon"), "未修 3");
    QCOMPARE(started.text("Label6"), "I am a student.");
    started.click("Sakujo");
    QVERIFY(script.finished());
    // The counts move together: 3 cards left and none done become 2 and 1, still 3 in all.
    QCOMPARE(started.text("nmon"), "未修 2");
    QCOMPARE(started.text("kmon"), "完了 1");
    QCOMPARE(started.text("Label6"), "<b>x</b>");
}

void MainWindowDialogsTest::fontDialogCancelAndConfirm() {
    ProgramWithDeck started;
    const QFont box1Font = started.find<QLabel>("Label6").font();
    QFont chosen(QStringLiteral("IPAGothic"), 20);
    // The underline is there to follow the style apart from family and size. The load at the end
    // resets the size and must keep the other two.
    chosen.setUnderline(true);

    ModalScript script;
    script.then<QFontDialog>([&](QFontDialog& dialog) {
        QCOMPARE(dialog.objectName(), "FontDialog1");
        QVERIFY(dialog.testOption(QFontDialog::DontUseNativeDialog));
        // The size of 9 belongs to the dialog and not to the label being changed. All three
        // commands here open the dialog with that shared font.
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
    // K10 was cancelled after the new font had been selected in the dialog, so Label6 must still
    // have the font saved at the top.
    QCOMPARE(started.find<QLabel>("Label6").font(), box1Font);
    QCOMPARE(ui::fontColour(started.find<QLabel>("Label6")), ui::colours::black);
    started.choose("K11");
    QLabel& box2 = started.find<QLabel>("Label9");
    QCOMPARE(box2.font().family(), "IPAGothic");
    QCOMPARE(box2.font().pointSize(), 20);
    QVERIFY(box2.font().underline());
    // Confirming applies the colour shown in the dialog along with the font. The cancelled K10 and
    // K1 leave their labels black and navy.
    QCOMPARE(ui::fontColour(box2), ui::windowTextColour());
    started.choose("K1");
    QVERIFY(script.finished());
    QCOMPARE(ui::fontColour(started.find<QLabel>("Label1")), ui::colours::navy);

    // A load sets the size and leaves the chosen face and style.
    QVERIFY(started.load(started.deckPath));
    QCOMPARE(box2.font().family(), "IPAGothic");
    // Label9 had size 20 from the dialog, and the load sets it to 10.
    QCOMPARE(box2.font().pointSize(), 10);
    QVERIFY(box2.font().underline());
}

void MainWindowDialogsTest::fontDialogOffersTheColour() {
    ProgramWithDeck started;
    const auto chooseColour = [](QFontDialog& dialog, const QColor& colour) {
        auto* list = dialog.findChild<QComboBox*>(QStringLiteral("FontColour"));
        QVERIFY(list != nullptr);
        // The lookup goes by the colour stored in the entry. findData returns -1 for one that is
        // not listed, and the list is then left without a selection.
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
    // Accepting without a choice shows what the dialog remembers. Label9 must come out navy,
    // confirmed in the first step, and not red, cancelled in the second.
    script.then<QFontDialog>([&](QFontDialog& dialog) { dialog.accept(); });

    started.choose("K1");
    QCOMPARE(ui::fontColour(started.find<QLabel>("Label1")), ui::colours::navy);
    started.choose("K10");
    QCOMPARE(ui::fontColour(started.find<QLabel>("Label6")), ui::colours::black);
    started.choose("K11");
    QVERIFY(script.finished());
    QCOMPARE(ui::fontColour(started.find<QLabel>("Label9")), ui::colours::navy);
}

void MainWindowDialogsTest::failingAutoAdvanceShowsOneBoxAtATime() {
    // The program is created inside the block so that the first recorder catches its start-up
    // errors, and the pointer keeps it alive once that recorder is gone.
    std::unique_ptr<ProgramWithDeck> started;
    {
        ErrorBoxRecorder startUpErrors; // no user file: two boxes, and the timer button stays on
        started = std::make_unique<ProgramWithDeck>(false);
        QCOMPARE(startUpErrors.texts.size(), 2);
    }
    QComboBox& period = started->find<QComboBox>("ComboBox1");
    period.setEditText(QStringLiteral("1"));
    // At 10 ms the timer fires repeatedly while a box is open, so an advance that did not wait for
    // the box would open another on top of it.
    started->find<QTimer>("Timer1").setInterval(10);

    // Without a deck every advance fails. Each box stays open for many periods.
    ErrorBoxRecorder recorder(200);
    recorder.beforeClosing = [&](QMessageBox&) {
        if (recorder.texts.size() == 2)
            period.setEditText(QStringLiteral("0")); // never advances
    };
    started->click("BitBtn2");
    QTRY_COMPARE(recorder.texts.size(), 2);
    QTest::qWait(100);

    QCOMPARE(recorder.texts.size(), 2);
    // The count alone would not show an overlap: two boxes could have been open together. This is
    // the check that they came one after the other.
    QCOMPARE(recorder.mostOpenAtOnce, 1);
    QCOMPARE(recorder.texts.first(), "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (1)");
}

void MainWindowDialogsTest::noTickRunsWhileAnErrorBoxIsOpen() {
    ProgramWithDeck started;
    const QString shortDeck =
        qtPath(testing_support::writeFile(started.folder / "short.dat", "title\r\n1\r\n"));
    // The good deck comes first so that the auto-advance is running when the load of the short
    // deck fails.
    QVERIFY(started.load(started.deckPath));
    QComboBox& period = started.find<QComboBox>("ComboBox1");
    period.setEditText(QStringLiteral("1"));
    started.find<QTimer>("Timer1").setInterval(10);
    started.click("BitBtn2");

    // The short deck ends its load in an error box, with the auto-advance running behind it. A
    // tick would read the period box anew.
    ErrorBoxRecorder recorder(200);
    // No period used here is -1, so the last comparison fails if the box is never closed through
    // the hook.
    int periodReadWhileOpen = -1;
    // Opening the box changes the period text from 1 to 3 as a trap: a tick would read it, and
    // TimerSeconds would no longer be 1 when the box closes.
    recorder.whenOpened = [&](QMessageBox&) { period.setEditText(QStringLiteral("3")); };
    recorder.beforeClosing = [&](QMessageBox&) {
        periodReadWhileOpen = started.form().drill().state().TimerSeconds;
        period.setEditText(QStringLiteral("0"));
    };
    // load() reports that the file dialog was answered, so it gives true even though this deck
    // ends in an error.
    QVERIFY(started.load(shortDeck));

    // With two lines the valid indexes are 0 and 1, so the failing access is number 2.
    QCOMPARE(recorder.texts, QStringList{"ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (2)"});
    QCOMPARE(periodReadWhileOpen, 1);
}

REGISTER_UI_TEST(MainWindowDialogsTest);
#include "MainWindowDialogsTest.moc"
