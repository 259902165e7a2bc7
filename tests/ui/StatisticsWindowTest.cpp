// The statistics window over the shared deck, and how the drill's window leads to it.
#include "ui/review/StatisticsWindow.h"

#include "CurrentFolder.h"
#include "FakeEditorDialogs.h"
#include "ModalScript.h"
#include "ShiftJisText.h"
#include "StartedProgram.h"
#include "TemporaryFolder.h"
#include "TestRegistry.h"
#include "review/History.h"
#include "review/HistoryAppend.h"
#include "review/HistoryLine.h"
#include "ui/Program.h"
#include "ui/review/DayBars.h"
#include "ui/review/ReviewWindow.h"
#include "ui/review/YearCalendar.h"

#include <QAccessible>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>

namespace {

constexpr review::Seconds kNow = 1'780'000'000;
constexpr review::Seconds kDay = 86'400;
const std::string kComputer = "0123456789abcdef";

struct Reviewed {
    const char* question;
    const char* answer;
    review::Seconds ago;
    review::Grade grade;
};

// The program with a deck of one unlearned and two learned cards loaded in its drill, the
// reviews given in its history, its clock at kNow.
struct ProgramWithReviews {
    testing_support::TemporaryFolder folder;
    testing_support::CurrentFolder current{folder.path()};
    std::filesystem::path deckPath;
    testing_support::FakeEditorDialogs editorDialogs;
    std::unique_ptr<ui::Program> program;

    explicit ProgramWithReviews(const std::vector<Reviewed>& reviews, bool loadDeck = true) {
        testing_support::writeFile(folder / "user103.txt", "Title\r\n5103\r\nPrompt\r\n");
        deckPath = testing_support::writeFile(folder / "cards.dat",
                                              shiftJisLines({"三枚", "1", "12", "犬", "dog", "e1",
                                                             "猫", "cat", "e2", "鳥", "bird", "e3"})
                                                  .toStdString());
        for (const Reviewed& reviewed : reviews)
            add(reviewed);
        ui::ProgramSeams seams;
        seams.review.clock = [] { return kNow; };
        seams.review.computer = kComputer;
        seams.review.cacheFolder = folder / "cache";
        seams.deckEditorDialogs = &editorDialogs;
        program = std::make_unique<ui::Program>(applicationErrorBox(), std::move(seams));
        program->showMainWindow();
        if (loadDeck)
            program->form1().loadDeckFile(deckPath);
    }

    void add(const Reviewed& reviewed) {
        review::Review line;
        line.time = kNow - reviewed.ago;
        line.card = review::identityOf(shiftJis(reviewed.question).toStdString(), reviewed.answer);
        line.grade = reviewed.grade;
        line.answerMilliseconds = 90'000;
        line.id = review::randomReviewId();
        review::appendHistoryLine(review::historyFileOf(deckPath, kComputer),
                                  review::formatLine(line));
    }

    // The window as it comes up, its history still being read.
    ui::StatisticsWindow& openLoading() {
        program->openStatistics();
        return *program->statisticsWindow();
    }
    ui::StatisticsWindow& open() {
        ui::StatisticsWindow& window = openLoading();
        if (!QTest::qWaitFor([&] { return !window.loading(); }))
            QTest::qFail("the history was never read", __FILE__, __LINE__);
        return window;
    }
};

const std::vector<Reviewed> kTwoDays = {
    {"猫", "cat", 3 * kDay, review::Grade::Good},
    {"猫", "cat", 60, review::Grade::Again},
    {"鳥", "bird", 30, review::Grade::Good},
};

template <typename Widget> Widget& child(QWidget& window, const char* name) {
    return *window.findChild<Widget*>(QString::fromLatin1(name));
}

// What hovering the point says, as the tooltip shows it.
QString hovered(QWidget& widget, QPoint point) {
    QHelpEvent help(QEvent::ToolTip, point, widget.mapToGlobal(point));
    QApplication::sendEvent(&widget, &help);
    const QString tip = QToolTip::text();
    QToolTip::hideText();
    return tip;
}

} // namespace

class StatisticsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void menuItemComesAfterTheReview();
    void comesUpAtOnceSayingItReadsThenFillsIn();
    void aDeckChangedWhileReadingShowsTheNewerFigures();
    void closingWhileReadingIsSafe();
    void aFirstRecallCountsAsAFreshReadingCountsIt();
    void gradesCountAsAFreshReadingCountsThem();
    void hoveringNamesTheDayAndItsFigures();
    void anEmptyHistoryIsASentence();
    void followsTheSharedDeck();
    void aScreenReaderReadsEachDaysFigures();
    void noDeckAsksForOne();
    void retentionIsOneWord();
    void escapeCtrlWAndTheCloseItemCloseTheWindow();
    void historyProblemsAreListedOneALine();
};

void StatisticsWindowTest::menuItemComesAfterTheReview() {
    ProgramWithReviews started({});
    auto* fileMenu = started.program->form1().findChild<QMenu*>("File1");
    const QList<QAction*> items = fileMenu->actions();
    // The merge of a conflict copy comes after it.
    QAction* statisticsItem = items[items.size() - 2];
    QCOMPARE(statisticsItem->objectName(), QStringLiteral("StatisticsItem"));
    QCOMPARE(statisticsItem->text(), QString::fromUtf8("学習の記録(&T)..."));
    QCOMPARE(statisticsItem->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    QCOMPARE(items[items.size() - 3]->objectName(), QStringLiteral("ReviewItem"));

    statisticsItem->trigger();
    QVERIFY(started.program->statisticsWindow() != nullptr);
    QVERIFY(started.program->statisticsWindow()->isVisible());
    QCOMPARE(started.program->statisticsWindow()->windowTitle(), QString::fromUtf8("学習の記録"));
}

void StatisticsWindowTest::hoveringNamesTheDayAndItsFigures() {
    ProgramWithReviews started(kTwoDays);
    ui::StatisticsWindow& window = started.open();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!child<QLabel>(window, "emptyLabel").isVisible());

    auto& calendar = child<ui::YearCalendar>(window, "yearCalendar");
    QVERIFY(calendar.isVisible());
    const QString today = hovered(calendar, calendar.squareRect(364).center());
    QVERIFY2(today.endsWith(QString::fromUtf8("）: 復習 2 回")), qPrintable(today));
    QCOMPARE(hovered(calendar, calendar.squareRect(361).center()),
             QString::fromStdString(window.view().calendar[361].tip));
    QVERIFY(window.view().calendar[361].tip.ends_with("復習 1 回"));

    auto& grades = child<ui::DayBars>(window, "gradeBars");
    const QString bar = hovered(grades, grades.barColumn(29).center());
    QVERIFY2(bar.contains(QString::fromUtf8("復習 2 回（もう一度 1、難しい 0、正解 1、簡単 0）")),
             qPrintable(bar));
    auto& due = child<ui::DayBars>(window, "dueBars");
    QVERIFY(hovered(due, due.barColumn(0).center()).contains(QString::fromUtf8("枚")));

    const QString counts = child<QLabel>(window, "countsLabel").text();
    QVERIFY2(counts.contains(QString::fromUtf8("今日の学習時間: 3 分 0 秒")), qPrintable(counts));
    QVERIFY(
        child<QLabel>(window, "runsLabel").text().contains(QString::fromUtf8("現在の連続: 1 日")));
    for (QWidget* widget : {static_cast<QWidget*>(&calendar), static_cast<QWidget*>(&grades),
                            static_cast<QWidget*>(&due)})
        QVERIFY(widget->accessibleName().contains(QString::fromUtf8("過去")) ||
                widget->accessibleName().contains(QString::fromUtf8("今後")));
}

void StatisticsWindowTest::anEmptyHistoryIsASentence() {
    ProgramWithReviews started({});
    ui::StatisticsWindow& window = started.open();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(child<QLabel>(window, "emptyLabel").isVisible());
    QVERIFY(child<QLabel>(window, "emptyLabel")
                .text()
                .contains(QString::fromUtf8("まだ復習の記録がありません")));
    QVERIFY(!child<ui::YearCalendar>(window, "yearCalendar").isVisible());
    QVERIFY(!child<ui::DayBars>(window, "gradeBars").isVisible());
    QVERIFY(
        child<QLabel>(window, "countsLabel").text().contains(QString::fromUtf8("覚えた: 2 枚")));
}

void StatisticsWindowTest::followsTheSharedDeck() {
    ProgramWithReviews started({});
    ui::StatisticsWindow& window = started.open();
    QVERIFY(child<QLabel>(window, "emptyLabel").isVisibleTo(&window));
    started.add({"鳥", "bird", 10, review::Grade::Easy});
    // The drill memorised a card, say: the deck changed under the window.
    started.program->session().deck()->edit(&started, [](core::LineList&) {});
    QTRY_VERIFY(!child<QLabel>(window, "emptyLabel").isVisibleTo(&window));
    QCOMPARE(window.view().calendar.back().reviews, 1u);
    QVERIFY(child<QLabel>(window, "countsLabel").text().contains(QString::fromUtf8("（1 回）")));

    // A grade in the review window leaves the deck alone: coming back to the front shows it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ui::TForm1& form = started.program->form1();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    started.add({"猫", "cat", 5, review::Grade::Hard});
    QCOMPARE(window.view().calendar.back().reviews, 1u);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(window.view().calendar.back().reviews, 2u);
}

void StatisticsWindowTest::aScreenReaderReadsEachDaysFigures() {
    ProgramWithReviews started(kTwoDays);
    ui::StatisticsWindow& window = started.open();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto& calendarWidget = child<ui::YearCalendar>(window, "yearCalendar");
    QAccessibleInterface* calendar = QAccessible::queryAccessibleInterface(&calendarWidget);
    QVERIFY(calendar != nullptr);
    QCOMPARE(calendar->text(QAccessible::Name), QString::fromUtf8("過去 1 年の学習カレンダー"));
    QCOMPARE(calendar->childCount(), 365);
    QAccessibleInterface* today = calendar->child(364);
    QCOMPARE(today->role(), QAccessible::ListItem);
    const QString todayName = today->text(QAccessible::Name);
    QVERIFY2(todayName.contains(
                 QRegularExpression(QString::fromUtf8("^\\d{4}年\\d+月\\d+日（.）: 復習 2 回$"))),
             qPrintable(todayName));
    QCOMPARE(calendar->child(361)->text(QAccessible::Name),
             QString::fromStdString(window.view().calendar[361].tip));
    // Found again from itself, from its parent and from where it is drawn.
    QCOMPARE(today->parent(), calendar);
    QCOMPARE(calendar->indexOfChild(today), 364);
    QCOMPARE(today->rect().center(),
             calendarWidget.mapToGlobal(calendarWidget.squareRect(364).center()));
    QCOMPARE(calendar->childAt(today->rect().center().x(), today->rect().center().y()), today);
    QVERIFY(calendar->child(365) == nullptr);

    auto& gradeWidget = child<ui::DayBars>(window, "gradeBars");
    QAccessibleInterface* grades = QAccessible::queryAccessibleInterface(&gradeWidget);
    QCOMPARE(grades->childCount(), 30);
    QVERIFY(grades->child(29)
                ->text(QAccessible::Name)
                .endsWith(QString::fromUtf8("復習 2 回（もう一度 1、難しい 0、正解 1、簡単 0）")));
    QAccessibleInterface* due =
        QAccessible::queryAccessibleInterface(&child<ui::DayBars>(window, "dueBars"));
    QCOMPARE(due->childCount(), 30);
    QVERIFY(due->child(0)->text(QAccessible::Name).contains(QString::fromUtf8("期日を過ぎた")));

    // A day gone from the chart is no longer there to read.
    gradeWidget.setBars({});
    QCOMPARE(grades->childCount(), 0);
    QVERIFY(!grades->child(0));
}

void StatisticsWindowTest::noDeckAsksForOne() {
    ProgramWithReviews started(kTwoDays, false);
    ui::StatisticsWindow& window = started.open();
    const QString message = child<QLabel>(window, "emptyLabel").text();
    QVERIFY2(message.contains(QString::fromUtf8("「読込」（Ctrl+L）")), qPrintable(message));
    QVERIFY2(!message.contains(QString::fromUtf8("保存")), qPrintable(message));
}

void StatisticsWindowTest::retentionIsOneWord() {
    ProgramWithReviews started(kTwoDays);
    ui::StatisticsWindow& window = started.open();
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    const QString all = texts.join(QLatin1Char('\n'));
    QVERIFY(texts.contains(QString::fromUtf8("記憶率")));
    QVERIFY(all.contains(QString::fromUtf8("本当の記憶率")));
    QVERIFY(all.contains(QString::fromUtf8("目標の記憶率: 90.0%")));
    QVERIFY2(!all.contains(QString::fromUtf8("定着率")), qPrintable(all));
}

void StatisticsWindowTest::escapeCtrlWAndTheCloseItemCloseTheWindow() {
    ProgramWithReviews started(kTwoDays);
    ui::StatisticsWindow& window = started.open();
    auto* item = window.findChild<QAction*>("CloseItem");
    QCOMPARE(item->text(), QString::fromUtf8("閉じる(&C)"));
    QCOMPARE(window.findChild<QMenu*>("FileMenu")->actions().back(), item);
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence()}) {
        started.open();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        if (keys.isEmpty())
            item->trigger();
        else
            QTest::keySequence(&window, keys);
        QVERIFY2(!window.isVisible(), qPrintable(keys.toString()));
    }
}

void StatisticsWindowTest::historyProblemsAreListedOneALine() {
    ProgramWithReviews started(kTwoDays);
    for (const char* computer : {"fedcba9876543210", "1111222233334444"})
        review::appendHistoryLine(review::historyFileOf(started.deckPath, computer), "garbage");
    ui::StatisticsWindow& window = started.open();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* line = window.findChild<QLabel*>("historyProblemsLine");
    QVERIFY(line->isVisible());
    QTextDocument status;
    status.setHtml(line->text());
    QCOMPARE(status.toPlainText(), QString::fromUtf8("復習の履歴に問題が 2 件あります（詳しく…）"));

    emit line->linkActivated(QStringLiteral("list"));
    auto* dialog = window.findChild<QDialog*>("historyProblemsDialog");
    QVERIFY(dialog != nullptr && dialog->isVisible() && !dialog->isModal());
    auto* list = dialog->findChild<QPlainTextEdit*>("historyProblemsList");
    QCOMPARE(list->toPlainText(), QString::fromStdString(window.view().problems[0] + "\n\n" +
                                                         window.view().problems[1]));
    QVERIFY(list->isReadOnly());
    QVERIFY(list->textInteractionFlags() & Qt::TextSelectableByKeyboard);

    // The files mended: the line goes, and the list with it.
    for (const char* computer : {"fedcba9876543210", "1111222233334444"})
        std::filesystem::remove(review::historyFileOf(started.deckPath, computer));
    window.refresh();
    QTRY_VERIFY(!line->isVisible());
    QTRY_VERIFY(window.findChild<QDialog*>("historyProblemsDialog") == nullptr);
}

void StatisticsWindowTest::comesUpAtOnceSayingItReadsThenFillsIn() {
    ProgramWithReviews started(kTwoDays);
    ui::StatisticsWindow& window = started.openLoading();
    QVERIFY(window.isVisible());
    QVERIFY(window.loading());
    const QString reading = QString::fromUtf8("学習の記録を読んでいます…");
    QCOMPARE(child<QLabel>(window, "emptyLabel").text(), reading);
    QCOMPARE(window.statusBar()->currentMessage(), reading);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QTRY_VERIFY(!window.loading());
    QVERIFY(!child<QLabel>(window, "emptyLabel").isVisibleTo(&window));
    QVERIFY(window.statusBar()->currentMessage().isEmpty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // Read again: the figures stay on show meanwhile.
    window.refresh();
    QVERIFY(window.loading());
    QVERIFY(!child<QLabel>(window, "emptyLabel").isVisibleTo(&window));
    QCOMPARE(window.statusBar()->currentMessage(), reading);
    QTRY_VERIFY(!window.loading());
}

void StatisticsWindowTest::aDeckChangedWhileReadingShowsTheNewerFigures() {
    ProgramWithReviews started({});
    ui::StatisticsWindow& window = started.openLoading();
    QVERIFY(window.loading());
    started.add({"鳥", "bird", 10, review::Grade::Easy});
    started.program->session().deck()->edit(&started, [](core::LineList&) {});
    QTRY_VERIFY(!window.loading());
    QTest::qWait(50);
    QVERIFY(!child<QLabel>(window, "emptyLabel").isVisibleTo(&window));
    QCOMPARE(window.view().calendar.back().reviews, 1u);
}

void StatisticsWindowTest::closingWhileReadingIsSafe() {
    ProgramWithReviews started(kTwoDays);
    ui::StatisticsWindow& window = started.openLoading();
    QVERIFY(window.loading());
    window.close();
    started.program.reset();
    QTest::qWait(100);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void StatisticsWindowTest::aFirstRecallCountsAsAFreshReadingCountsIt() {
    ProgramWithReviews started(kTwoDays);
    ui::StatisticsWindow& window = started.open();
    ui::TForm1& form = started.program->form1();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.findChild<QPushButton*>("Susumeru")->click();
    ModalScript memorise;
    memorise.then<QMessageBox>([](QMessageBox& box) { press(box, QMessageBox::Yes); });
    form.findChild<QPushButton*>("Sakujo")->click();
    QVERIFY(memorise.finished());
    // Followed at once, without reading the history again.
    QVERIFY(!window.loading());
    QVERIFY2(child<QLabel>(window, "countsLabel").text().contains(QString::fromUtf8("未習: 0 枚")),
             qPrintable(child<QLabel>(window, "countsLabel").text()));

    ui::StatisticsWindow fresh(applicationErrorBox(), started.program->session().deck(),
                               {[] { return kNow; }, started.folder / "fresh-cache",
                                started.program->session().settingsFolder()});
    QTRY_VERIFY(!fresh.loading());
    QVERIFY(fresh.view() == window.view());
}

void StatisticsWindowTest::gradesCountAsAFreshReadingCountsThem() {
    ProgramWithReviews started({{"猫", "cat", 40 * kDay, review::Grade::Good},
                                {"鳥", "bird", 30 * kDay, review::Grade::Good}});
    ui::StatisticsWindow& window = started.open();
    started.program->openReview();
    ui::ReviewWindow& review = *started.program->reviewWindow();
    QTRY_VERIFY(!review.loading());

    // "Again" moves the card back among the unlearned ones; "good" leaves the deck alone.
    for (review::Grade grade : {review::Grade::Again, review::Grade::Good}) {
        review.showAnswer();
        review.grade(grade);
        QVERIFY(!window.loading());
    }
    QVERIFY2(child<QLabel>(window, "countsLabel").text().contains(QString::fromUtf8("（2 回）")),
             qPrintable(child<QLabel>(window, "countsLabel").text()));
    QTest::qWait(20); // nothing left to settle
    QVERIFY(!window.loading());

    ui::StatisticsWindow fresh(applicationErrorBox(), started.program->session().deck(),
                               {[] { return kNow; }, started.folder / "fresh-cache",
                                started.program->session().settingsFolder()});
    QTRY_VERIFY(!fresh.loading());
    QVERIFY(fresh.view() == window.view());
}

REGISTER_UI_TEST(StatisticsWindowTest);
#include "StatisticsWindowTest.moc"
