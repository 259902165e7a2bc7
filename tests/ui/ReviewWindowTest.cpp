// The review window over the shared deck, and how the drill's window leads to it and feeds it.
#include "ui/review/ReviewWindow.h"

#include "EnvironmentVariable.h"
#include "FakeEditorDialogs.h"
#include "FakeSpeaker.h"
#include "ModalScript.h"
#include "QtPath.h"
#include "ShiftJisText.h"
#include "StartedProgram.h"
#include "TestRegistry.h"
#include "review/CardIdentity.h"
#include "review/History.h"
#include "review/HistoryAppend.h"
#include "review/HistoryLine.h"
#include "review/ReviewSettings.h"
#include "review/ScheduleCache.h"
#include "ui/Program.h"
#include "ui/editor/DeckEditor.h"
#include "ui/review/RetentionChart.h"
#include "ui/review/RetentionDialog.h"

#include <QAccessible>
#include <QAction>
#include <QDoubleSpinBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextDocument>
#include <QtTest>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr review::Seconds kNow = 1'780'000'000;
constexpr review::Seconds kDay = 86'400;
const std::string kComputer = "0123456789abcdef";

// One unlearned card, then two learned ones.
QByteArray threeCards() {
    return shiftJisLines(
        {"三枚", "1", "12", "犬", "dog", "e1", "猫", "cat", "e2", "鳥", "bird", "e3"});
}

review::CardIdentity identityOf(const char* question, const char* answer) {
    return review::identityOf(shiftJis(question).toStdString(), answer);
}

// The history's reviews, in the order written.
std::vector<review::Review> reviewsIn(const std::filesystem::path& deck) {
    std::vector<review::Review> reviews;
    std::ifstream file(review::historyFileOf(deck, kComputer));
    for (std::string line; std::getline(file, line);) {
        const auto parsed = review::parseLine(line);
        if (parsed && std::holds_alternative<review::Review>(*parsed))
            reviews.push_back(std::get<review::Review>(*parsed));
    }
    return reviews;
}

// The program with a deck loaded in its drill, whose learned cards were last reviewed at the
// times given (seconds before now), and its clock at kNow.
struct ProgramWithHistory {
    testing_support::TemporaryFolder folder;
    testing_support::CurrentFolder current{folder.path()};
    std::filesystem::path deckPath;
    testing_support::FakeEditorDialogs editorDialogs;
    // The review window's speaker, once it has made it.
    FakeSpeaker* speaker = nullptr;
    std::unique_ptr<ui::Program> program;

    explicit ProgramWithHistory(review::Seconds catAgo = 40 * kDay,
                                review::Seconds birdAgo = 30 * kDay, bool loadDeck = true) {
        testing_support::writeFile(folder / "user103.txt", "Title\r\n5103\r\nPrompt\r\n");
        deckPath = testing_support::writeFile(folder / "cards.dat", threeCards().toStdString());
        const auto remember = [&](const char* question, const char* answer, review::Seconds ago) {
            review::Review recall;
            recall.time = kNow - ago;
            recall.card = identityOf(question, answer);
            recall.grade = review::Grade::Good;
            recall.id = review::randomReviewId();
            review::appendHistoryLine(review::historyFileOf(deckPath, kComputer),
                                      review::formatLine(recall));
        };
        remember("猫", "cat", catAgo);
        remember("鳥", "bird", birdAgo);

        ui::ProgramSeams seams;
        seams.review.clock = [] { return kNow; };
        seams.review.computer = kComputer;
        seams.review.cacheFolder = folder / "cache";
        seams.review.settingsFolder = folder / "config";
        seams.deckEditorDialogs = &editorDialogs;
        seams.review.speaker = [this] {
            auto made = std::make_unique<FakeSpeaker>();
            speaker = made.get();
            return made;
        };
        program = std::make_unique<ui::Program>(applicationErrorBox(), std::move(seams));
        program->showMainWindow();
        if (loadDeck)
            program->form1().loadDeckFile(deckPath);
    }

    // The window as it comes up, its history still being read.
    ui::ReviewWindow& openReviewLoading() {
        program->openReview();
        return *program->reviewWindow();
    }
    ui::ReviewWindow& openReview() {
        ui::ReviewWindow& window = openReviewLoading();
        if (!QTest::qWaitFor([&] { return !window.loading(); }))
            QTest::qFail("the history was never read", __FILE__, __LINE__);
        return window;
    }

    // The first card on show graded: Space, then the grade's key.
    void grade(ui::ReviewWindow& window, Qt::Key gradeKey) {
        QTest::keyClick(&window, Qt::Key_Space);
        QTest::keyClick(&window, gradeKey);
    }
};

QLabel& label(QWidget& window, const char* name) {
    return *window.findChild<QLabel*>(QString::fromLatin1(name));
}

void key(QWidget& window, Qt::Key key) {
    QTest::keyClick(&window, key);
}

} // namespace

class ReviewWindowTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheMostOverdueCardThenItsAnswer();
    void comesUpAtOnceSayingItReadsThenFillsIn();
    void aDeckLoadedWhileReadingShowsTheNewerDeck();
    void closingWhileReadingIsSafe();
    void countsAfterARecallAGradeAndAnEditAreAFreshOpensCounts();
    void gradeKeysWriteTheHistory_data();
    void gradeKeysWriteTheHistory();
    void gradeWaitsForTheAnswer();
    void saysWhyNothingIsShown_data();
    void saysWhyNothingIsShown();
    void readsTheEnglishOnceOnScreen();
    void aFailedWriteKeepsTheCardOnShow();
    void closingTheDrillAsksAboutAForgottenCard();
    void menuItemComesAfterTheDesignedOnes();
    void memorisingRecordsAFirstRecall();
    void anEditInTheDeckEditorKeepsTheCardsHistory();
    void aChangedRetentionTakesTheDueCardsAfresh();
    void readAloudItemsAsTheDrillHasThem();
    void aTypedAnswerIsComparedThenGraded();
    void aJapaneseAnswerIsTypedWithTheEnglishReadAloud();
    void aTypedAnswerShowsAsTypedWithItsMarksNamed();
    void escapeCtrlWAndTheCloseItemCloseTheWindow_data();
    void escapeCtrlWAndTheCloseItemCloseTheWindow();
    void historyProblemsAreListedOneALine();
};

void ReviewWindowTest::showsTheMostOverdueCardThenItsAnswer() {
    ProgramWithHistory started;
    ui::ReviewWindow& window = started.openReview();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QCOMPARE(label(window, "questionLabel").text(), QString::fromUtf8("猫"));
    QVERIFY(label(window, "countsLabel").text().contains(QString::fromUtf8("2 枚")));
    QVERIFY(!label(window, "answerLabel").isVisible());
    QVERIFY(window.findChild<QPushButton*>("showAnswerButton")->isVisible());
    QVERIFY(!window.findChild<QPushButton*>("goodButton")->isVisible());

    key(window, Qt::Key_Space);
    QCOMPARE(label(window, "answerLabel").text(), QStringLiteral("cat"));
    QCOMPARE(label(window, "explanationLabel").text(), QStringLiteral("e2"));
    QVERIFY(label(window, "answerLabel").isVisible());
    QVERIFY(window.findChild<QPushButton*>("goodButton")->isVisible());
}

void ReviewWindowTest::gradeKeysWriteTheHistory_data() {
    QTest::addColumn<int>("gradeKey");
    QTest::addColumn<int>("grade");
    QTest::newRow("again") << int(Qt::Key_1) << int(review::Grade::Again);
    QTest::newRow("hard") << int(Qt::Key_2) << int(review::Grade::Hard);
    QTest::newRow("good") << int(Qt::Key_3) << int(review::Grade::Good);
    QTest::newRow("easy") << int(Qt::Key_4) << int(review::Grade::Easy);
}

void ReviewWindowTest::gradeKeysWriteTheHistory() {
    QFETCH(int, gradeKey);
    QFETCH(int, grade);

    // The bird is the more overdue, so the move of the cat behind the dog is seen.
    ProgramWithHistory started(30 * kDay, 40 * kDay);
    ui::ReviewWindow& window = started.openReview();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(label(window, "questionLabel").text(), QString::fromUtf8("鳥"));
    key(window, Qt::Key_Space);
    key(window, Qt::Key_Space); // no second answer, no grade
    QCOMPARE(label(window, "questionLabel").text(), QString::fromUtf8("鳥"));
    QTest::qWait(5);
    key(window, Qt::Key_Space); // stays on the answer
    key(window, Qt::Key(gradeKey));

    const std::vector<review::Review> reviews = reviewsIn(started.deckPath);
    QCOMPARE(reviews.size(), std::size_t(3));
    QCOMPARE(reviews.back().card, identityOf("鳥", "bird"));
    QCOMPARE(int(reviews.back().grade), grade);
    QCOMPARE(reviews.back().time, kNow);
    QVERIFY(reviews.back().answerMilliseconds >= 5);

    // The next card is on show, its question only.
    QCOMPARE(label(window, "questionLabel").text(), QString::fromUtf8("猫"));
    QVERIFY(!label(window, "answerLabel").isVisible());
    QVERIFY(label(window, "countsLabel").text().contains(QString::fromUtf8("1 枚")));

    // The drill shows the deck as the grade left it: a forgotten card among the unlearned ones.
    core::SharedDeck& deck = *started.program->session().deck();
    QByteArray lines;
    for (std::int32_t line = 0; line < deck.lines().count(); ++line)
        lines += QByteArray::fromStdString(std::string(deck.lines().peek(line))) + "\r\n";
    const bool forgotten = grade == int(review::Grade::Again);
    // Forgotten, the bird goes behind the unlearned dog and the count line rises.
    QCOMPARE(lines, forgotten ? shiftJisLines({"三枚", "2", "12", "犬", "dog", "e1", "鳥", "bird",
                                               "e3", "猫", "cat", "e2"})
                              : threeCards());
    QCOMPARE(started.program->form1().findChild<QLabel*>("nmon")->text(),
             QString::fromUtf8(forgotten ? "未修 2" : "未修 1"));
    QCOMPARE(deck.modified(), forgotten);
}

void ReviewWindowTest::gradeWaitsForTheAnswer() {
    ProgramWithHistory started;
    ui::ReviewWindow& window = started.openReview();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (Qt::Key grade : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4})
        key(window, grade);
    QCOMPARE(reviewsIn(started.deckPath).size(), std::size_t(2));
    QCOMPARE(label(window, "questionLabel").text(), QString::fromUtf8("猫"));
}

void ReviewWindowTest::saysWhyNothingIsShown_data() {
    QTest::addColumn<bool>("loadDeck");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("no deck") << false << QString::fromUtf8("「読込」（Ctrl+L）");
    QTest::newRow("none due yet") << true << QString::fromUtf8("次のカードは");
}

void ReviewWindowTest::saysWhyNothingIsShown() {
    QFETCH(bool, loadDeck);
    QFETCH(QString, sentence);

    // Reviewed a moment ago: the first is due again in a couple of days, not now.
    ProgramWithHistory started(60, 60, loadDeck);
    ui::ReviewWindow& window = started.openReview();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(!label(window, "questionLabel").isVisible());
    QVERIFY(!window.findChild<QPushButton*>("showAnswerButton")->isVisible());
    const QString message = label(window, "messageLabel").text();
    QVERIFY2(message.contains(sentence), qPrintable(message));
    if (loadDeck) {
        // After one good recall the model waits days, not minutes or months.
        bool datedDaysAhead = false;
        for (int days = 1; days <= 10; ++days)
            datedDaysAhead =
                datedDaysAhead || message.contains(QDateTime::fromSecsSinceEpoch(kNow + days * kDay)
                                                       .toString(QStringLiteral("yyyy年M月d日 ")));
        QVERIFY2(datedDaysAhead, qPrintable(message));
    }
    key(window, Qt::Key_Space);
    key(window, Qt::Key_3);
    QCOMPARE(reviewsIn(started.deckPath).size(), std::size_t(2));
}

void ReviewWindowTest::readsTheEnglishOnceOnScreen() {
    ProgramWithHistory started;
    ui::ReviewWindow& window = started.openReview();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The English is the answer: not read before it is shown.
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(started.speaker == nullptr || started.speaker->readings.empty());
    QTest::keyClick(&window, Qt::Key_Space);
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(started.speaker != nullptr);
    QCOMPARE(started.speaker->readings.size(), std::size_t(1));
    QCOMPARE(started.speaker->readings[0].text, QStringLiteral("cat"));
}

void ReviewWindowTest::aFailedWriteKeepsTheCardOnShow() {
    ProgramWithHistory started;
    ui::ReviewWindow& window = started.openReview();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Nowhere to write: a file where the history folder should be, and the learner's own folder
    // under a file too.
    const std::filesystem::path history = review::historyFolderOf(started.deckPath);
    std::filesystem::rename(history, started.folder / "kept");
    testing_support::writeFile(history, "");
    const testing_support::EnvironmentVariable dataHome(
        "XDG_DATA_HOME", testing_support::writeFile(started.folder / "data", "").string());

    ModalScript errorBox;
    errorBox.then<QMessageBox>([](QMessageBox& box) { press(box, QMessageBox::Ok); });
    started.grade(window, Qt::Key_1);
    QVERIFY(errorBox.finished());

    QCOMPARE(label(window, "questionLabel").text(), QString::fromUtf8("猫"));
    QVERIFY(label(window, "answerLabel").isVisible());
    QVERIFY(label(window, "countsLabel").text().contains(QString::fromUtf8("2 枚")));
    QVERIFY(!started.program->session().deck()->modified());
}

void ReviewWindowTest::closingTheDrillAsksAboutAForgottenCard() {
    ProgramWithHistory started;
    ui::ReviewWindow& window = started.openReview();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    started.grade(window, Qt::Key_1);

    // The deck lives on in the drill: the review closes without a question.
    window.close();
    QVERIFY(!window.isVisible());
    QVERIFY(started.editorDialogs.unsavedQuestions.empty());

    started.editorDialogs.unsavedAnswers = {deck::EditorDialogs::UnsavedAnswer::Cancel};
    started.program->form1().close();
    QCOMPARE(started.editorDialogs.unsavedQuestions.size(), std::size_t(1));
    QVERIFY(started.program->form1().isVisible());
}

void ReviewWindowTest::menuItemComesAfterTheDesignedOnes() {
    ProgramWithHistory started;
    auto* fileMenu = started.program->form1().findChild<QMenu*>("File1");
    const QList<QAction*> items = fileMenu->actions();
    // The statistics and the merge of a conflict copy come after it.
    QAction* reviewItem = items[items.size() - 3];
    QCOMPARE(reviewItem->objectName(), QStringLiteral("ReviewItem"));
    QCOMPARE(reviewItem->text(), QString::fromUtf8("今日の復習(&R)..."));
    QCOMPARE(reviewItem->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    QCOMPARE(items[items.size() - 4]->objectName(), QStringLiteral("DeckEditorItem"));

    reviewItem->trigger();
    QVERIFY(started.program->reviewWindow() != nullptr);
    QVERIFY(started.program->reviewWindow()->isVisible());
}

void ReviewWindowTest::memorisingRecordsAFirstRecall() {
    ProgramWithHistory started;
    ui::TForm1& form = started.program->form1();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.findChild<QPushButton*>("Susumeru")->click();

    ModalScript refuse;
    refuse.then<QMessageBox>([](QMessageBox& box) { press(box, QMessageBox::No); });
    form.findChild<QPushButton*>("Sakujo")->click();
    QVERIFY(refuse.finished());
    QCOMPARE(reviewsIn(started.deckPath).size(), std::size_t(2));

    ModalScript memorise;
    memorise.then<QMessageBox>([](QMessageBox& box) { press(box, QMessageBox::Yes); });
    form.findChild<QPushButton*>("Sakujo")->click();
    QVERIFY(memorise.finished());
    const std::vector<review::Review> reviews = reviewsIn(started.deckPath);
    QCOMPARE(reviews.size(), std::size_t(3));
    QCOMPARE(reviews.back().card, identityOf("犬", "dog"));
    QCOMPARE(reviews.back().grade, review::Grade::Good);
    QCOMPARE(reviews.back().time, kNow);
}

void ReviewWindowTest::anEditInTheDeckEditorKeepsTheCardsHistory() {
    ProgramWithHistory started;
    started.program->openDeckEditor();
    auto* editor = topLevelWindow<ui::DeckEditor>();
    QVERIFY(editor != nullptr);
    QAbstractItemModel& cards = *editor->findChild<QTableView*>("cardTable")->model();
    const auto catMemory = [&] {
        const core::SharedDeck& deck = *started.program->session().deck();
        return review::openSchedule(deck.lines(), started.deckPath, review::Fsrs(),
                                    started.folder / "cache")
            .memory(1);
    };
    const review::CardMemory reviewed = catMemory();
    QVERIFY(reviewed.known());

    // Both sides rewritten, so no side left unchanged could find the card: only the carries.
    cards.setData(cards.index(1, 0), QString::fromUtf8("子猫"), Qt::EditRole);
    cards.setData(cards.index(1, 1), QStringLiteral("kitten"), Qt::EditRole);
    QCOMPARE(catMemory().lastReview, reviewed.lastReview);
    editor->undo();
    editor->undo();
    QCOMPARE(catMemory().lastReview, reviewed.lastReview);
    editor->redo();
    editor->redo();
    QCOMPARE(catMemory().lastReview, reviewed.lastReview);
    QCOMPARE(review::readHistory(review::historyFolderOf(started.deckPath)).carries.size(),
             std::size_t(6));
}

void ReviewWindowTest::aChangedRetentionTakesTheDueCardsAfresh() {
    // A day after its first recall the cat is not yet due at 0.90, but is at 0.97.
    ProgramWithHistory started(kDay, 30 * kDay);
    ui::ReviewWindow& window = started.openReview();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(label(window, "countsLabel").text().contains(QString::fromUtf8("1 枚")));

    auto* item = window.findChild<QAction*>("RetentionItem");
    QCOMPARE(item->text(), QString::fromUtf8("目標の記憶率(&R)..."));
    ModalScript dialog;
    dialog.then<ui::RetentionDialog>([](ui::RetentionDialog& box) {
        auto* spin = box.findChild<QDoubleSpinBox*>();
        QCOMPARE(spin->minimum(), 0.70);
        QCOMPARE(spin->maximum(), 0.97);
        QCOMPARE(spin->singleStep(), 0.01);
        QCOMPARE(spin->value(), 0.90);
        QVERIFY(box.findChild<QLabel*>("explanationLabel")
                    ->text()
                    .contains(QString::fromUtf8("0.70〜0.97")));
        // Beside it, what each retention costs over the year, worked out off the thread.
        QTRY_COMPARE(box.chart().view().costs.size(), review::kCostedRetentions.size());
        QVERIFY(box.chart().view().costs.back().reviewsPerDay >
                box.chart().view().costs.front().reviewsPerDay);
        QCOMPARE(box.chart().view().labels.front(), std::string("70%"));
        QCOMPARE(box.findChild<QLabel*>("modelLabel")->text(),
                 QString::fromUtf8("記憶のモデル: 標準の値"));
        box.setRetention(0.97);
        box.accept();
    });
    item->trigger();
    QVERIFY(dialog.finished());

    QTRY_VERIFY(label(window, "countsLabel").text().contains(QString::fromUtf8("2 枚")));
    QCOMPARE(label(window, "questionLabel").text(), QString::fromUtf8("鳥"));
    QCOMPARE(review::loadReviewSettings(started.folder / "config").desiredRetention, 0.97);
}

void ReviewWindowTest::readAloudItemsAsTheDrillHasThem() {
    ProgramWithHistory started;
    ui::ReviewWindow& window = started.openReview();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const auto item = [&](const char* name) { return window.findChild<QAction*>(name); };
    QCOMPARE(item("Yomiage")->text(), QString::fromUtf8("読み上げ"));
    QCOMPARE(item("Yomiage")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    QCOMPARE(item("YomiageTeishi")->text(), QString::fromUtf8("読み上げ停止"));
    QCOMPARE(item("YomiageTeishi")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    QCOMPARE(item("HyoujiYomiage")->text(), QString::fromUtf8("表示のたびに読み上げ"));
    QVERIFY(item("Yukkuri")->isChecked());
    QCOMPARE(item("Futsuu")->text(), QString::fromUtf8("ふつう"));
    QCOMPARE(item("Hayaku")->text(), QString::fromUtf8("速く"));

    key(window, Qt::Key_Space);
    item("Hayaku")->trigger();
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(started.speaker != nullptr);
    QCOMPARE(started.speaker->readings.size(), std::size_t(1));
    QCOMPARE(started.speaker->readings[0].text, QStringLiteral("cat"));
    QCOMPARE(started.speaker->readings[0].rate, ui::SpeechRate::Faster);
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    const int stops = started.speaker->stops;
    QVERIFY(stops >= 1);

    // Read on reveal: the next card's answer as it comes into view, once; the grade stopped the
    // reading of the last.
    item("HyoujiYomiage")->trigger();
    key(window, Qt::Key_3);
    QVERIFY(started.speaker->stops > stops);
    QCOMPARE(started.speaker->readings.size(), std::size_t(1));
    key(window, Qt::Key_Space);
    QCOMPARE(started.speaker->readings.size(), std::size_t(2));
    QCOMPARE(started.speaker->readings[1].text, QStringLiteral("bird"));
    key(window, Qt::Key_Space);
    QCOMPARE(started.speaker->readings.size(), std::size_t(2));
}

void ReviewWindowTest::aTypedAnswerIsComparedThenGraded() {
    ProgramWithHistory started;
    ui::ReviewWindow& window = started.openReview();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* typed = window.findChild<QAction*>("TypedAnswersItem");
    QCOMPARE(typed->text(), QString::fromUtf8("入力して答え合わせ"));
    typed->trigger();
    QVERIFY(review::loadReviewSettings(started.folder / "config").typedAnswers);

    auto* line = window.findChild<QLineEdit*>("answerLine");
    QVERIFY(line->isVisible());
    QVERIFY(line->hasFocus());
    // Blanks and digits are the line's while typing, not the answer's key or a grade.
    QTest::keyClicks(line, QStringLiteral("a 1 cat"));
    QCOMPARE(line->text(), QStringLiteral("a 1 cat"));
    QVERIFY(!label(window, "answerLabel").isVisible());
    QTest::keyClick(line, Qt::Key_Return);

    QVERIFY(label(window, "comparisonLabel").isVisible());
    QVERIFY(label(window, "comparisonLabel").text().contains(QStringLiteral("cat")));
    QCOMPARE(label(window, "answerLabel").text(), QStringLiteral("cat"));
    const QString summary = label(window, "comparisonSummaryLabel").text();
    QVERIFY2(summary.contains(QString::fromUtf8("余分な語 2")), qPrintable(summary));
    QVERIFY(summary.contains(QString::fromUtf8("もう一度")));
    QVERIFY(window.findChild<QPushButton*>("againButton")->font().bold());
    QCOMPARE(reviewsIn(started.deckPath).size(), std::size_t(2)); // it never grades alone
    key(window, Qt::Key_Return);
    std::vector<review::Review> reviews = reviewsIn(started.deckPath);
    QCOMPARE(reviews.size(), std::size_t(3));
    QCOMPARE(reviews.back().grade, review::Grade::Again);
    QCOMPARE(reviews.back().extra, std::string("wrong=2"));

    // The next card: a new empty line, and a digit overrides the suggestion.
    QCOMPARE(label(window, "questionLabel").text(), QString::fromUtf8("鳥"));
    QVERIFY(line->text().isEmpty());
    QVERIFY(line->hasFocus());
    QTest::keyClicks(line, QStringLiteral("Bird"));
    QTest::keyClick(line, Qt::Key_Enter);
    QVERIFY(window.findChild<QPushButton*>("goodButton")->font().bold());
    key(window, Qt::Key_4);
    reviews = reviewsIn(started.deckPath);
    QCOMPARE(reviews.size(), std::size_t(4));
    QCOMPARE(reviews.back().grade, review::Grade::Easy);
    QCOMPARE(reviews.back().extra, std::string("wrong=0"));

    // A pasted megabyte is cut to what a sentence could be.
    line->setText(QString(1 << 20, u'x'));
    QVERIFY(line->text().size() <= 2000);
}

void ReviewWindowTest::aJapaneseAnswerIsTypedWithTheEnglishReadAloud() {
    ProgramWithHistory started;
    ui::ReviewWindow& window = started.openReview();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.findChild<QAction*>("TypedAnswersItem")->trigger();
    // 英和／和英 in the drill: the English is the question now, the answer Japanese.
    started.program->form1().findChild<QAction*>("K4")->trigger();
    QTRY_COMPARE(label(window, "questionLabel").text(), QStringLiteral("cat"));

    auto* line = window.findChild<QLineEdit*>("answerLine");
    QVERIFY(line->hasFocus());
    QTest::keyClick(line, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(started.speaker != nullptr);
    QCOMPARE(started.speaker->readings.size(), std::size_t(1));
    QCOMPARE(started.speaker->readings[0].text, QStringLiteral("cat"));

    // Typed as an input method would commit it; compared by character.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("狗"));
    QApplication::sendEvent(line, &commit);
    QTest::keyClick(line, Qt::Key_Return);
    const QString summary = label(window, "comparisonSummaryLabel").text();
    QVERIFY2(summary.contains(QString::fromUtf8("違う字 1")), qPrintable(summary));
    QVERIFY(window.findChild<QPushButton*>("hardButton")->font().bold());
}

void ReviewWindowTest::aTypedAnswerShowsAsTypedWithItsMarksNamed() {
    ProgramWithHistory started;
    ui::ReviewWindow& window = started.openReview();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.findChild<QAction*>("TypedAnswersItem")->trigger();
    auto* line = window.findChild<QLineEdit*>("answerLine");
    QTest::keyClicks(line, QStringLiteral("cta  now ."));
    QTest::keyClick(line, Qt::Key_Return);

    // The learner's own blanks, not the comparison's.
    QTextDocument shown;
    shown.setHtml(label(window, "comparisonLabel").text());
    QCOMPARE(shown.toPlainText(), QStringLiteral("cta  now ."));
    // The marks named in text, on screen and for a screen reader.
    QLabel& legend = label(window, "comparisonLegendLabel");
    QVERIFY(legend.isVisible());
    QTextDocument meanings;
    meanings.setHtml(legend.text());
    QCOMPARE(meanings.toPlainText(), QString::fromUtf8("下線 = 違う語　取り消し線 = 余分な語"));
    const QString read = QAccessible::queryAccessibleInterface(&label(window, "comparisonLabel"))
                             ->text(QAccessible::Name);
    QCOMPARE(read,
             QString::fromUtf8("入力した答え: cta（違う語、正しくは「cat」）  now（余分な語） "
                               ".（余分な語）"));

    // All right: no legend to read.
    key(window, Qt::Key_1);
    QTest::keyClicks(line, QStringLiteral("bird"));
    QTest::keyClick(line, Qt::Key_Return);
    QVERIFY(!legend.isVisible());
}

void ReviewWindowTest::escapeCtrlWAndTheCloseItemCloseTheWindow_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
    QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    QTest::newRow("menu item") << QKeySequence();
}

void ReviewWindowTest::escapeCtrlWAndTheCloseItemCloseTheWindow() {
    QFETCH(QKeySequence, keys);
    ProgramWithHistory started;
    ui::ReviewWindow& window = started.openReview();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* item = window.findChild<QAction*>("CloseItem");
    QCOMPARE(item->text(), QString::fromUtf8("閉じる(&C)"));
    QCOMPARE(window.findChild<QMenu*>("FileMenu")->actions().back(), item);
    // No problems in this history: nothing to list.
    QVERIFY(!window.findChild<QAction*>("HistoryProblemsItem")->isEnabled());
    QVERIFY(!window.findChild<QLabel*>("historyProblemsLine")->isVisible());
    // No key of the window's other commands taken.
    for (QAction* other : window.findChildren<QAction*>()) {
        if (other != item) {
            for (const QKeySequence& taken : other->shortcuts())
                QVERIFY2(!item->shortcuts().contains(taken), qPrintable(taken.toString()));
        }
    }
    // Typing an answer does not keep the window open.
    window.findChild<QAction*>("TypedAnswersItem")->trigger();
    QVERIFY(window.findChild<QLineEdit*>("answerLine")->hasFocus());

    if (keys.isEmpty())
        item->trigger();
    else
        QTest::keySequence(&window, keys);
    QVERIFY(!window.isVisible());
    QCOMPARE(reviewsIn(started.deckPath).size(), std::size_t(2));
}

void ReviewWindowTest::historyProblemsAreListedOneALine() {
    ProgramWithHistory started;
    for (const char* computer : {"fedcba9876543210", "1111222233334444"})
        review::appendHistoryLine(review::historyFileOf(started.deckPath, computer), "garbage");
    ui::ReviewWindow& window = started.openReview();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto* line = window.findChild<QLabel*>("historyProblemsLine");
    QVERIFY(line->isVisible());
    QTextDocument status;
    status.setHtml(line->text());
    QCOMPARE(status.toPlainText(), QString::fromUtf8("復習の履歴に問題が 2 件あります（詳しく…）"));
    QVERIFY(line->width() <= window.width());

    // From the keyboard, the same list through the menu.
    auto* item = window.findChild<QAction*>("HistoryProblemsItem");
    QCOMPARE(item->text(), QString::fromUtf8("復習の履歴の問題(&P)..."));
    QVERIFY(item->isEnabled());
    QVERIFY(item->shortcuts().isEmpty());
    item->trigger();
    auto* dialog = window.findChild<QDialog*>("historyProblemsDialog");
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    const QStringList problems = dialog->findChild<QPlainTextEdit*>("historyProblemsList")
                                     ->toPlainText()
                                     .split(QStringLiteral("\n\n"));
    QCOMPARE(problems.size(), 2);
    QVERIFY2(problems[0].contains(QStringLiteral("reviews-1111222233334444")),
             qPrintable(problems[0]));
    QVERIFY2(problems[1].contains(QStringLiteral("reviews-fedcba9876543210")),
             qPrintable(problems[1]));
    // The review goes on beside it.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    started.grade(window, Qt::Key_3);
    QCOMPARE(reviewsIn(started.deckPath).size(), std::size_t(3));
    QVERIFY(line->isVisible());
}

void ReviewWindowTest::comesUpAtOnceSayingItReadsThenFillsIn() {
    ProgramWithHistory started;
    ui::ReviewWindow& window = started.openReviewLoading();
    QVERIFY(window.isVisible());
    QVERIFY(window.loading());
    QCOMPARE(label(window, "messageLabel").text(), QString::fromUtf8("復習の履歴を読んでいます…"));
    QVERIFY(!label(window, "questionLabel").isVisible());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    key(window, Qt::Key_Space); // nothing to show yet, and nothing breaks
    QTRY_COMPARE(label(window, "questionLabel").text(), QString::fromUtf8("猫"));
    QVERIFY(!window.loading());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(label(window, "countsLabel").text().contains(QString::fromUtf8("2 枚")));
}

void ReviewWindowTest::aDeckLoadedWhileReadingShowsTheNewerDeck() {
    ProgramWithHistory started;
    std::filesystem::create_directories(started.folder / "other");
    const std::filesystem::path other = testing_support::writeFile(
        started.folder / "other" / "words.dat",
        shiftJisLines({"一枚", "0", "12", "馬", "horse", "e"}).toStdString());
    review::Review learned;
    learned.time = kNow - 20 * kDay;
    learned.card = identityOf("馬", "horse");
    learned.grade = review::Grade::Good;
    learned.id = review::randomReviewId();
    review::appendHistoryLine(review::historyFileOf(other, kComputer), review::formatLine(learned));

    ui::ReviewWindow& window = started.openReviewLoading();
    QVERIFY(window.loading());
    started.program->form1().loadDeckFile(other);
    QTRY_VERIFY(!window.loading());
    // Whichever reading ends last, the first deck's never shows over the second's.
    QTest::qWait(50);
    QCOMPARE(label(window, "questionLabel").text(), QString::fromUtf8("馬"));
    QVERIFY(label(window, "countsLabel").text().contains(QString::fromUtf8("1 枚")));
}

void ReviewWindowTest::closingWhileReadingIsSafe() {
    ProgramWithHistory started;
    ui::ReviewWindow& window = started.openReviewLoading();
    QVERIFY(window.loading());
    window.close();
    // The whole program goes while the reading still runs: its result has nowhere to go.
    started.program.reset();
    QTest::qWait(100);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void ReviewWindowTest::countsAfterARecallAGradeAndAnEditAreAFreshOpensCounts() {
    ProgramWithHistory started;
    ui::ReviewWindow& window = started.openReview();
    QCOMPARE(label(window, "countsLabel").text(),
             QString::fromUtf8("今 復習するカード: 2 枚　　今日済ませた復習: 0 回"));

    // 記憶完了 in the drill: followed at once, without reading the history again.
    ui::TForm1& form = started.program->form1();
    form.findChild<QPushButton*>("Susumeru")->click();
    ModalScript memorise;
    memorise.then<QMessageBox>([](QMessageBox& box) { press(box, QMessageBox::Yes); });
    form.findChild<QPushButton*>("Sakujo")->click();
    QVERIFY(memorise.finished());
    QVERIFY(!window.loading());
    QCOMPARE(label(window, "countsLabel").text(),
             QString::fromUtf8("今 復習するカード: 2 枚　　今日済ませた復習: 1 回"));

    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    started.grade(window, Qt::Key_3);
    QCOMPARE(label(window, "countsLabel").text(),
             QString::fromUtf8("今 復習するカード: 1 枚　　今日済ませた復習: 2 回"));

    started.program->openDeckEditor();
    auto* editor = topLevelWindow<ui::DeckEditor>();
    QAbstractItemModel& cards = *editor->findChild<QTableView*>("cardTable")->model();
    cards.setData(cards.index(0, 0), QString::fromUtf8("小鳥"), Qt::EditRole);
    QTRY_VERIFY(!window.loading());
    const QString counts = label(window, "countsLabel").text();
    QCOMPARE(counts, QString::fromUtf8("今 復習するカード: 1 枚　　今日済ませた復習: 2 回"));

    ui::ReviewWindowSeams seams;
    seams.clock = [] { return kNow; };
    seams.computer = kComputer;
    seams.cacheFolder = started.folder / "fresh-cache";
    seams.settingsFolder = started.folder / "config";
    seams.speaker = [] { return std::make_unique<FakeSpeaker>(); };
    ui::ReviewWindow fresh(applicationErrorBox(), started.program->session().deck(), seams);
    QTRY_VERIFY(!fresh.loading());
    QCOMPARE(label(fresh, "countsLabel").text(), counts);
}

REGISTER_UI_TEST(ReviewWindowTest);
#include "ReviewWindowTest.moc"
