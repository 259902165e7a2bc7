// The drill's 記憶完了 while the review window is open: the review's count of today's reviews
// follows it, as the statistics and pelnaro-deck stats count it.
#include "FakeEditorDialogs.h"
#include "ModalScript.h"
#include "ShiftJisText.h"
#include "StartedProgram.h"
#include "TestRegistry.h"
#include "review/CardIdentity.h"
#include "review/History.h"
#include "review/HistoryAppend.h"
#include "review/HistoryLine.h"
#include "review/Statistics.h"
#include "ui/Program.h"
#include "ui/review/ReviewWindow.h"
#include "ui/review/StatisticsWindow.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

constexpr review::Seconds kNow = 1'780'000'000;
const std::string kComputer = "0123456789abcdef";

// The program on a deck of two unlearned and two learned cards, the learned ones reviewed three
// times this morning.
struct ProgramReviewing {
    testing_support::TemporaryFolder folder;
    testing_support::CurrentFolder current{folder.path()};
    std::filesystem::path deckPath;
    testing_support::FakeEditorDialogs editorDialogs;
    std::unique_ptr<ui::Program> program;

    ProgramReviewing() {
        testing_support::writeFile(folder / "user103.txt", "Title\r\n5103\r\nPrompt\r\n");
        deckPath = testing_support::writeFile(
            folder / "cards.dat",
            shiftJisLines({"四枚", "2", "12", "犬", "dog", "e1", "馬", "horse", "e2", "猫", "cat",
                           "e3", "鳥", "bird", "e4"})
                .toStdString());
        add("猫", "cat", 3 * 3600, review::Grade::Good);
        add("鳥", "bird", 2 * 3600, review::Grade::Again);
        add("鳥", "bird", 3600, review::Grade::Good);
        ui::ProgramSeams seams;
        seams.review.clock = [] { return kNow; };
        seams.review.computer = kComputer;
        seams.review.cacheFolder = folder / "cache";
        seams.review.settingsFolder = folder / "config";
        seams.deckEditorDialogs = &editorDialogs;
        program = std::make_unique<ui::Program>(applicationErrorBox(), std::move(seams));
        program->showMainWindow();
        program->form1().loadDeckFile(deckPath);
    }

    void add(const char* question, const char* answer, review::Seconds ago, review::Grade grade) {
        review::Review line;
        line.time = kNow - ago;
        line.card = review::identityOf(shiftJis(question).toStdString(), answer);
        line.grade = grade;
        line.id = review::randomReviewId();
        review::appendHistoryLine(review::historyFileOf(deckPath, kComputer),
                                  review::formatLine(line));
    }

    // The drill's 記憶完了 on its first card, answered Yes.
    void memoriseInTheDrill(bool advance = true) {
        ui::TForm1& form = program->form1();
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            QTest::qFail("the drill never came to the front", __FILE__, __LINE__);
        if (advance)
            form.findChild<QPushButton*>("Susumeru")->click();
        ModalScript memorise;
        memorise.then<QMessageBox>([](QMessageBox& box) { press(box, QMessageBox::Yes); });
        form.findChild<QPushButton*>("Sakujo")->click();
        if (!memorise.finished())
            QTest::qFail("the question never came", __FILE__, __LINE__);
    }

    // Today's reviews as a fresh reading of the deck's file and history counts them, as
    // pelnaro-deck stats does.
    std::uint32_t reviewsTodayRead() {
        core::LineList lines;
        lines.load(deckPath);
        std::vector<std::string> problems;
        return review::readStatistics(lines, deckPath, kNow, folder / "fresh-cache",
                                      review::Fsrs::kDefaultRetention, problems)
            .reviewsToday;
    }
};

// The figure after 今日済ませた復習 in the review window.
int doneTodayShown(ui::ReviewWindow& window) {
    const QString counts = window.findChild<QLabel*>(QStringLiteral("countsLabel"))->text();
    const QRegularExpressionMatch match =
        QRegularExpression(QString::fromUtf8("今日済ませた復習: (\\d+) 回")).match(counts);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class MemorisedWhileReviewingTest : public QObject {
    Q_OBJECT
private slots:
    void theReviewCountsTheFirstRecallAsTheStatisticsDo();
};

void MemorisedWhileReviewingTest::theReviewCountsTheFirstRecallAsTheStatisticsDo() {
    ProgramReviewing started;
    started.program->openReview();
    ui::ReviewWindow& window = *started.program->reviewWindow();
    QTRY_VERIFY(!window.loading());
    QCOMPARE(doneTodayShown(window), 3);

    started.memoriseInTheDrill();
    QTRY_VERIFY(!window.loading());
    QCOMPARE(started.reviewsTodayRead(), 4u);
    QCOMPARE(doneTodayShown(window), 4);

    // Closed and opened again, the window shows the same.
    window.close();
    started.program->openReview();
    QTRY_VERIFY(!window.loading());
    QCOMPARE(doneTodayShown(window), 4);

    // A second card memorised while the window is shut counts once it comes back.
    window.close();
    started.memoriseInTheDrill(false);
    started.program->openReview();
    QTRY_VERIFY(!window.loading());
    QCOMPARE(started.reviewsTodayRead(), 5u);
    QCOMPARE(doneTodayShown(window), 5);
}

REGISTER_UI_TEST(MemorisedWhileReviewingTest);
#include "MemorisedWhileReviewingTest.moc"
