// The drill's 記憶完了 on a deck whose folder cannot take the review's history: the designed
// question, and no box after it.
#include "EnvironmentVariable.h"
#include "ModalScript.h"
#include "ShiftJisText.h"
#include "StartedProgram.h"
#include "TestRegistry.h"
#include "review/CardIdentity.h"
#include "review/History.h"
#include "review/HistoryRecording.h"
#include "ui/Program.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class FirstRecallTest : public QObject {
    Q_OBJECT

private slots:
    void memorisingOnADeckInAReadOnlyFolderShowsOnlyTheQuestion();
};

void FirstRecallTest::memorisingOnADeckInAReadOnlyFolderShowsOnlyTheQuestion() {
    testing_support::TemporaryFolder folder;
    testing_support::CurrentFolder current{folder.path()};
    const testing_support::EnvironmentVariable dataHome("XDG_DATA_HOME",
                                                        (folder / "data").string());
    testing_support::writeFile(folder / "user103.txt", "Title\r\n5103\r\nPrompt\r\n");
    const std::filesystem::path shared = folder / "shared";
    std::filesystem::create_directory(shared);
    const std::filesystem::path deck = testing_support::writeFile(
        shared / "cards.dat",
        shiftJisLines({"二枚", "2", "12", "犬", "dog", "e1", "猫", "cat", "e2"}).toStdString());
    // A read-only folder; root writes in one all the same, but not in a file where the history
    // folder should be.
    testing_support::writeFile(review::historyFolderOf(deck), "");
    std::filesystem::permissions(shared, std::filesystem::perms(0555));

    ui::ProgramSeams seams;
    seams.review.clock = [] { return review::Seconds{1'780'000'000}; };
    seams.review.computer = "0123456789abcdef";
    seams.review.cacheFolder = folder / "cache";
    seams.review.settingsFolder = folder / "config";
    ui::Program program(applicationErrorBox(), std::move(seams));
    program.showMainWindow();
    ui::TForm1& form = program.form1();
    form.loadDeckFile(deck);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.findChild<QPushButton*>("Susumeru")->click();

    ErrorBoxRecorder errors;
    ModalScript memorise;
    memorise.then<QMessageBox>([](QMessageBox& box) { press(box, QMessageBox::Yes); });
    form.findChild<QPushButton*>("Sakujo")->click();
    QVERIFY(memorise.finished());
    QTest::qWait(200);
    QCOMPARE(errors.texts, QStringList());
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    // The recall is kept in the learner's own folder and read with the deck folder's history.
    const review::MergedHistory history = review::readHistory(review::historyFolderOf(deck));
    QCOMPARE(history.reviews.size(), std::size_t(1));
    QVERIFY(std::filesystem::exists(review::userHistoryFolderOf(review::historyFolderOf(deck)) /
                                    "reviews-0123456789abcdef.tsv"));
}

REGISTER_UI_TEST(FirstRecallTest);
#include "FirstRecallTest.moc"
