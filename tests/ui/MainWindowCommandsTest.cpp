// The main window's commands through its real buttons, menus and keys.
#include "ModalScript.h"
#include "ProgramWithDeck.h"
#include "StartedProgram.h"
#include "TestRegistry.h"
#include "ui/Program.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <functional>

class MainWindowCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void buttonsAndShortcutsReachTheirCommands();
    void everyTriggerReachesItsCommand_data();
    void everyTriggerReachesItsCommand();
    void menuShortcutsWinInThePeriodBox();
    void keysWithoutACommandChangeNothing();
    void deckMarkupShowsAsText();
    void timerButtonCaptionFollowsTheToggle();
    void everyWayOutEndsWithoutAQuestion_data();
    void everyWayOutEndsWithoutAQuestion();
};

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
    started.key(Qt::Key_W);
    QCOMPARE(started.text("Label6"), "私は学生です。");
}

using Step = std::function<void(ProgramWithDeck&)>;

void MainWindowCommandsTest::everyTriggerReachesItsCommand_data() {
    QTest::addColumn<Step>("trigger");
    QTest::addColumn<std::function<bool(ProgramWithDeck&)>>("reached");

    // Each runs on card 3 of the test deck, in the mode the load leaves.
    const auto viewModeCycled = [](ProgramWithDeck& started) {
        return started.find<QLabel>("Label1").isVisible() &&
               !started.find<QPushButton>("Button2").isEnabled();
    };
    const auto swapped = [](ProgramWithDeck& started) { return started.text("Label6") == "A3"; };
    const auto onCard = [](const char* caption) {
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
    QTest::newRow("Modoru") << choose("Modoru") << onCard("第 2 問");
    QTest::newRow("K5") << choose("K5") << onCard("第 1 問");
    QTest::newRow("N4") << choose("N4") << Check([](ProgramWithDeck& started) {
        return started.find<QAction>("N4").isChecked();
    });
    QTest::newRow("N2") << choose("N2") << Check([](ProgramWithDeck& started) {
        return started.form().drill().state().TimerOn == 1;
    });
    QTest::newRow("N3") << Step([](ProgramWithDeck& started) {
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
    started.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&started.form()));
    period.setFocus();
    QCOMPARE(QApplication::focusWidget(), &period);

    started.key(Qt::Key_D);
    QCOMPARE(started.text("Label4"), "第 1 問");
    started.key(Qt::Key_A); // an edit field's own key, here the view mode command's
    QVERIFY(started.find<QLabel>("Label1").isVisible());
    started.key(Qt::Key_Return, Qt::NoModifier);
    QCOMPARE(started.text("Label4"), "第 2 問");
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
    started.click("Susumeru");
    const QStringList before = started.snapshot();

    started.key(Qt::Key_E);
    started.key(Qt::Key_F);
    started.choose("K3");
    started.key(Qt::Key_Escape, Qt::NoModifier);

    QCOMPARE(started.snapshot(), before);
    QVERIFY(started.form().isVisible());
}

void MainWindowCommandsTest::deckMarkupShowsAsText() {
    ProgramWithDeck started;
    QVERIFY(started.load(started.deckPath));
    started.click("Susumeru");
    started.click("Susumeru");
    started.click("Miru");

    QLabel& question = started.find<QLabel>("Label6");
    QLabel& answer = started.find<QLabel>("Label9");
    QVERIFY(Qt::mightBeRichText(question.text()));
    QCOMPARE(question.text(), "<b>x</b>");
    QCOMPARE(question.textFormat(), Qt::PlainText);
    QCOMPARE(answer.text(), "<img src=\"file:///no/such.png\">");
    QCOMPARE(answer.textFormat(), Qt::PlainText);

    ModalScript script;
    script.then<QMessageBox>([&](QMessageBox& box) {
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
    QCOMPARE(started.find<QPushButton>("BitBtn2").text(), "TimerStop");
    started.click("BitBtn2");
    QCOMPARE(started.find<QPushButton>("BitBtn2").text(), "TimerStart");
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
    started.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&started.form()));
    started.click("Susumeru");
    ModalScript memorise;
    memorise.then<QMessageBox>([](QMessageBox& box) { press(box, QMessageBox::Yes); });
    started.click("Sakujo");
    QVERIFY(memorise.finished());
    QSignalSpy closed(&started.form(), &ui::TForm1::closed);

    ModalScript noQuestion;
    bool asked = false;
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
    QCOMPARE(deck.readAll(), cardDeck());
}

REGISTER_UI_TEST(MainWindowCommandsTest);
#include "MainWindowCommandsTest.moc"
