// The program's start-up with the user files it may meet, through the real windows and error
// boxes.
#include "ModalScript.h"
#include "ShiftJisText.h"
#include "StartedProgram.h"
#include "TestRegistry.h"
#include "ui/PelnaroApplication.h"
#include "ui/Program.h"
#include "ui/drill/MemoText.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

using ui::Program;

namespace {

QByteArray oversizedUserFile() {
    QByteArray bytes = "title\r\n0000\r\nprompt\r\n";
    bytes += QByteArray(static_cast<qsizetype>(ui::kMemoLimit), 'a');
    return bytes;
}

} // namespace

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithTheUserFile_data();
    void startsWithTheUserFile();
    void emptyTitleShowsEmpty();
};

void StartUpTest::startsWithTheUserFile_data() {
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("userFile");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("box1");
    QTest::addColumn<bool>("timerButtonEnabled");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QString>("memo");

    const QByteArray valid =
        shiftJisLines({"☆ペルナロ 英語", "5103", " 構文を憶えよう", "自由な文"});
    QTest::newRow("marker matches") << true << valid << "☆ペルナロ 英語"
                                    << " 構文を憶えよう" << false << QStringList{}
                                    << "☆ペルナロ 英語\n5103\n 構文を憶えよう\n自由な文\n";
    QTest::newRow("title with Qt's unsaved-changes mark")
        << true << QByteArray("A[*]B\r\n5103\r\nP\r\n") << "A[*]B"
        << "P" << false << QStringList{} << "A[*]B\n5103\nP\n";
    QTest::newRow("marker does not match")
        << true << QByteArray("Title\n05103\nPrompt\n") << "☆ソラノキ"
        << " ペルナロ  Ver 1.03" << false << QStringList{} << "Title\n05103\nPrompt\n";
    QTest::newRow("two lines with the marker")
        << true << QByteArray("Title\r\n5103") << "☆ソラノキ"
        << "構文憶える" << true << QStringList{"ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (2)"}
        << "Title\n5103";
    QTest::newRow("empty") << true << QByteArray() << "☆ソラノキ"
                           << "構文憶える" << true
                           << QStringList{"ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (1)"} << "";
    QTest::newRow("missing") << false << QByteArray() << "☆ソラノキ"
                             << "構文憶える" << true
                             << QStringList{"ﾌｧｲﾙ user103.txt は開けません.",
                                            "ﾌｧｲﾙ user103.txt は開けません."}
                             << "Memo1";
    QTest::newRow("too large for the memo")
        << true << oversizedUserFile() << "☆ソラノキ"
        << " ペルナロ  Ver 1.03" << false << QStringList{"文字列の大きさが ﾒﾓ の制限を越えました."}
        << "Memo1";
}

void StartUpTest::startsWithTheUserFile() {
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, userFile);
    QFETCH(QString, caption);
    QFETCH(QString, box1);
    QFETCH(bool, timerButtonEnabled);
    QFETCH(QStringList, errors);
    QFETCH(QString, memo);

    testing_support::TemporaryFolder folder;
    testing_support::CurrentFolder current(folder.path());
    if (fileExists)
        testing_support::writeFile(folder / "user103.txt", userFile.toStdString());

    ErrorBoxRecorder recorder;
    Program program(applicationErrorBox());
    program.showMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&program.form1()));

    QCOMPARE(recorder.texts, errors);
    for (const QString& errorCaption : recorder.captions)
        QCOMPARE(errorCaption, "Pelnaro");
    // The title as the window system shows it.
    QCOMPARE(program.form1().windowHandle()->title(), caption);
    QCOMPARE(program.form1().findChild<QLabel*>("Label6")->text(), box1);
    QCOMPARE(program.form1().findChild<QPushButton*>("BitBtn2")->isEnabled(), timerButtonEnabled);
    // The memo holds the user file as read at start-up, whatever became of the file since.
    QVERIFY(topLevelWindow<ui::TAboutBox>() == nullptr);
    std::filesystem::remove(folder / "user103.txt");
    program.form1().findChild<QAction*>("K7")->trigger();
    QCOMPARE(memoOf(*topLevelWindow<ui::TAboutBox>()), memo);
    QCOMPARE(recorder.texts, errors);
}

void StartUpTest::emptyTitleShowsEmpty() {
    testing_support::TemporaryFolder folder;
    testing_support::CurrentFolder current(folder.path());
    testing_support::writeFile(folder / "user103.txt", "\r\n5103\r\nPrompt\r\n");
    Program program(applicationErrorBox());
    program.showMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&program.form1()));

    QCOMPARE(program.form1().windowTitle(), "");
    // An empty title reaching the window system would be shown as the program's name.
    const QString shown = program.form1().windowHandle()->title();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.trimmed(), "");
}

REGISTER_UI_TEST(StartUpTest);
#include "StartUpTest.moc"
