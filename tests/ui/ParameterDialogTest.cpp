// 設定 > 記憶の個人設定… in the review window: the fit of a small simulated history, its figures,
// and 使う, which writes the choice beside the history and schedules with it at once.
#include "ui/review/ParameterDialog.h"

#include "CurrentFolder.h"
#include "FakeEditorDialogs.h"
#include "ModalScript.h"
#include "SimulatedLearner.h"
#include "StartedProgram.h"
#include "TemporaryFolder.h"
#include "TestRegistry.h"
#include "review/ParameterStore.h"
#include "review/ScheduleCache.h"
#include "ui/Program.h"
#include "ui/review/ReviewWindow.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

constexpr review::Seconds kNow = testing_support::kSimulationStart + 400 * 86'400;
const std::string kComputer = "0123456789abcdef";

QLabel& label(QWidget& window, const char* name) {
    return *window.findChild<QLabel*>(QString::fromLatin1(name));
}

QPushButton& button(QWidget& window, const char* name) {
    return *window.findChild<QPushButton*>(QString::fromLatin1(name));
}

// The cards due at kNow with the parameters given.
int dueWith(const core::LineList& deck, const std::filesystem::path& deckPath,
            const review::FsrsParameters& parameters, const std::filesystem::path& cache) {
    review::Schedule schedule =
        review::openSchedule(deck, deckPath, review::Fsrs(0.9, parameters), cache);
    return schedule.dueCount(kNow);
}

} // namespace

class ParameterDialogTest : public QObject {
    Q_OBJECT

private slots:
    void aFitThatBeatsTheDefaultsIsUsedAtOnce();
};

void ParameterDialogTest::aFitThatBeatsTheDefaultsIsUsedAtOnce() {
    testing_support::TemporaryFolder folder;
    testing_support::CurrentFolder current{folder.path()};
    testing_support::writeFile(folder / "user103.txt", "Title\r\n5103\r\nPrompt\r\n");
    const core::LineList deck = testing_support::simulatedDeck(150);
    std::string bytes;
    for (std::int32_t line = 0; line < deck.count(); ++line)
        bytes += std::string(deck.peek(line)) + "\r\n";
    const std::filesystem::path deckPath = testing_support::writeFile(folder / "cards.dat", bytes);
    testing_support::writeSimulatedHistory(deckPath, deck);

    testing_support::FakeEditorDialogs editorDialogs;
    ui::ProgramSeams seams;
    seams.review.clock = [] { return kNow; };
    seams.review.computer = kComputer;
    seams.review.cacheFolder = folder / "cache";
    seams.review.settingsFolder = folder / "config";
    seams.deckEditorDialogs = &editorDialogs;
    ui::Program program(applicationErrorBox(), std::move(seams));
    program.showMainWindow();
    program.form1().loadDeckFile(deckPath);
    program.openReview();
    ui::ReviewWindow& window = *program.reviewWindow();
    QVERIFY(QTest::qWaitFor([&] { return !window.loading(); }));
    const int dueByDefault = dueWith(deck, deckPath, review::kDefaultParameters, folder / "check");
    QVERIFY(label(window, "countsLabel")
                .text()
                .contains(QString::fromUtf8("今 復習するカード: %1 枚").arg(dueByDefault)));

    auto* item = window.findChild<QAction*>("ParametersItem");
    QCOMPARE(item->text(), QString::fromUtf8("記憶の個人設定(&M)..."));
    ModalScript script;
    script.then<ui::ParameterDialog>([](ui::ParameterDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8("記憶の個人設定"));
        QVERIFY(label(dialog, "inForceLabel").text().contains(QString::fromUtf8("標準の値")));
        QVERIFY(QTest::qWaitFor([&] { return !button(dialog, "cancelButton").isEnabled(); }));
        QVERIFY(label(dialog, "statusLabel").text().contains(QString::fromUtf8("よく予測します")));
        QVERIFY(label(dialog, "logLossLabel").text().contains(QString::fromUtf8("対数損失")));
        QVERIFY(label(dialog, "rmseLabel").text().contains(QStringLiteral("RMSE")));
        QVERIFY(!dialog.findChild<QProgressBar*>()->isVisible());
        auto* table = dialog.findChild<QTableWidget*>("parameterTable");
        QCOMPARE(table->rowCount(), 21);
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("0.2120"));
        QVERIFY(!table->item(20, 3)->text().isEmpty());
        QVERIFY(!button(dialog, "revertButton").isEnabled());
        QVERIFY(button(dialog, "useButton").isVisible());
        QTest::mouseClick(&button(dialog, "useButton"), Qt::LeftButton);
        QVERIFY(label(dialog, "inForceLabel")
                    .text()
                    .contains(QString::fromUtf8("あなたの記録から求めた値")));
        QVERIFY(button(dialog, "revertButton").isEnabled());
        QTest::mouseClick(&button(dialog, "closeButton"), Qt::LeftButton);
    });
    item->trigger();
    QVERIFY(script.finished());

    const review::ParametersInForce chosen =
        review::loadParameters(review::historyFolderOf(deckPath), kNow);
    QVERIFY(chosen.problems.empty());
    QVERIFY(chosen.chosen.fitted());
    QCOMPARE(chosen.chosen.chosenAt, kNow);
    const int dueByFit = dueWith(deck, deckPath, chosen.chosen.parameters, folder / "check");
    QVERIFY(dueByFit != dueByDefault);
    QTRY_VERIFY(label(window, "countsLabel")
                    .text()
                    .contains(QString::fromUtf8("今 復習するカード: %1 枚").arg(dueByFit)));
}

REGISTER_UI_TEST(ParameterDialogTest);
#include "ParameterDialogTest.moc"
