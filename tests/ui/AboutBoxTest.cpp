// The about box: shown from the menu without being modal, hidden by OK or its close box, and
// keeping its text and place in between.
#include "StartedProgram.h"
#include "TestRegistry.h"
#include "ui/PelnaroApplication.h"
#include "ui/Program.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using ui::Program;

namespace {

void chooseVersionInfo(StartedProgram& started) {
    started.form1().findChild<QAction*>("K7")->trigger();
}

QPlainTextEdit& memo(StartedProgram& started) {
    return *started.aboutBox().findChild<QPlainTextEdit*>("Memo1");
}

} // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheDesignedContent();
    void showsWithoutBlockingTheMainWindow();
    void okHidesItAndBringsTheMainWindowForward();
    void closeBoxAndEscapeKeepTextAndPlace();
};

void AboutBoxTest::showsTheDesignedContent() {
    StartedProgram started;
    chooseVersionInfo(started);
    ui::TAboutBox& box = started.aboutBox();
    QCOMPARE(memo(started).toPlainText(), "Title\n5103\nPrompt\nmore\n");
    QCOMPARE(box.windowTitle(), "ﾊﾞｰｼﾞｮﾝ情報");
    QCOMPARE(box.size(), QSize(311, 213));
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QCOMPARE(box.findChild<QLabel*>("ProductName")->text(), "☆ペルナロ");
    QCOMPARE(box.findChild<QLabel*>("Version")->text(), "Version 1.03");
    QCOMPARE(box.findChild<QLabel*>("ProgramIcon")->pixmap().size(), QSize(32, 32));
    QVERIFY(!box.findChild<QLabel*>("Copyright")->text().isEmpty());
    QCOMPARE(box.findChild<QLabel*>("URLLabel1")->text(), "https://pelnaro.example.org/");
    QVERIFY(box.findChild<QPushButton*>("OKButton")->isDefault());
    QCOMPARE(memo(started).toPlainText(), "Title\n5103\nPrompt\nmore\n");
}

void AboutBoxTest::showsWithoutBlockingTheMainWindow() {
    StartedProgram started;
    QVERIFY(QTest::qWaitForWindowExposed(&started.form1()));
    chooseVersionInfo(started);
    QVERIFY(QTest::qWaitForWindowExposed(&started.aboutBox()));
    chooseVersionInfo(started);

    QVERIFY(started.aboutBox().isVisible());
    QVERIFY(!started.aboutBox().isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(started.form1().isEnabled());
    int aboutBoxes = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        aboutBoxes += window->isVisible() && qobject_cast<ui::TAboutBox*>(window) ? 1 : 0;
    QCOMPARE(aboutBoxes, 1);
    const QPoint screenCentre = started.aboutBox().screen()->geometry().center();
    QVERIFY((started.aboutBox().frameGeometry().center() - screenCentre).manhattanLength() <= 4);
}

void AboutBoxTest::okHidesItAndBringsTheMainWindowForward() {
    StartedProgram started;
    chooseVersionInfo(started);
    QVERIFY(QTest::qWaitForWindowActive(&started.aboutBox()));

    QTest::mouseClick(started.aboutBox().findChild<QPushButton*>("OKButton"), Qt::LeftButton);

    QVERIFY(!started.aboutBox().isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&started.form1()));
}

void AboutBoxTest::closeBoxAndEscapeKeepTextAndPlace() {
    StartedProgram started;
    QSignalSpy mainWindowClosed(&started.form1(), &ui::TForm1::closed);
    chooseVersionInfo(started);
    QVERIFY(QTest::qWaitForWindowActive(&started.aboutBox()));
    QCOMPARE(QApplication::focusWidget(), &memo(started));

    QTest::keyClick(&started.aboutBox(), Qt::Key_Escape);
    QVERIFY(started.aboutBox().isVisible());

    memo(started).moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo(started), "edited");
    started.aboutBox().move(100, 120);
    const QPoint place = started.aboutBox().pos();
    QVERIFY(started.aboutBox().close());
    QVERIFY(!started.aboutBox().isVisible());
    QVERIFY(started.form1().isVisible());
    QCOMPARE(mainWindowClosed.count(), 0);

    chooseVersionInfo(started);
    QVERIFY(QTest::qWaitForWindowExposed(&started.aboutBox()));
    QCOMPARE(memo(started).toPlainText(), "Title\n5103\nPrompt\nmore\nedited");
    QCOMPARE(started.aboutBox().pos(), place);
}

REGISTER_UI_TEST(AboutBoxTest);
#include "AboutBoxTest.moc"
