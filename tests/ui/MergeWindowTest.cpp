// A conflict copy a sync tool left beside the deck: the drill's line about it, the merge window
// the file menu opens, the merge as one change of the deck the editor can take back, and the
// copy moved aside.
#include "ui/merge/MergeWindow.h"

#include "FakeEditorDialogs.h"
#include "StartedProgram.h"
#include "TestRegistry.h"
#include "review/CardIdentity.h"
#include "review/HistoryLine.h"
#include "ui/Program.h"
#include "ui/merge/ConflictCopyLine.h"
#include "ui/merge/ConflictCopyMerge.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

namespace fs = std::filesystem;

const std::string kDeck = "Animals\r\n3\r\n12\r\n"
                          "one\r\n1\r\n\r\ntwo\r\n2\r\n\r\nthree\r\n3\r\n\r\n";
// The laptop memorised "two" and added "four".
const std::string kCopy = "Animals\r\n3\r\n12\r\n"
                          "one\r\n1\r\n\r\nthree\r\n3\r\n\r\nfour\r\n4\r\n\r\ntwo\r\n2\r\n\r\n";
const std::string kCopyName = "cards.sync-conflict-20260106-080000-ABCDEF7.dat";

struct ProgramWithCopy {
    testing_support::TemporaryFolder folder;
    testing_support::CurrentFolder current{folder.path()};
    testing_support::FakeEditorDialogs editorDialogs;
    fs::path deckPath;
    fs::path copyPath;
    std::unique_ptr<ui::Program> program;

    ProgramWithCopy() {
        testing_support::writeFile(folder / "user103.txt", "Title\r\n5103\r\nPrompt\r\n");
        deckPath = testing_support::writeFile(folder / "cards.dat", kDeck);
        copyPath = testing_support::writeFile(folder / kCopyName, kCopy);
        ui::ProgramSeams seams;
        seams.deckEditorDialogs = &editorDialogs;
        seams.review.cacheFolder = folder / "cache";
        program = std::make_unique<ui::Program>(applicationErrorBox(), std::move(seams));
        program->showMainWindow();
    }

    template <typename Widget> Widget& find(QWidget& window, const char* name) {
        auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr)
            throw std::runtime_error(name);
        return *widget;
    }
    QString label(const char* name) { return find<QLabel>(program->form1(), name).text(); }
    QString line() {
        return find<ui::ConflictCopyLine>(program->form1(), "ConflictCopyLine").text();
    }
};

} // namespace

class MergeWindowTest : public QObject {
    Q_OBJECT
private slots:
    void aCopyIsMergedAsOneChangeAndMovedAside();
    void aCardEditedOnBothSidesKeepsTheVersionChosen();
};

void MergeWindowTest::aCopyIsMergedAsOneChangeAndMovedAside() {
    ProgramWithCopy started;
    ui::TForm1& form = started.program->form1();
    auto& line = started.find<ui::ConflictCopyLine>(form, "ConflictCopyLine");
    QVERIFY(line.isHidden());

    form.loadDeckFile(started.deckPath);
    QVERIFY(!line.isHidden());
    QVERIFY2(started.line().contains(QString::fromStdString(kCopyName)),
             qPrintable(started.line()));
    QVERIFY(started.line().contains(QString::fromUtf8("競合コピーを統合")));
    const QString unlearnedBefore = started.label("nmon");
    const QString allBefore = started.label("zmon");

    // The focus coming back says nothing new.
    const QString said = started.line();
    started.program->checkDeckOnDisk();
    QCOMPARE(started.line(), said);

    // The last item of the file menu, after the designed ones and those added before it.
    const QList<QAction*> items = started.find<QMenu>(form, "File1").actions();
    QCOMPARE(items.back()->objectName(), QStringLiteral("MergeItem"));
    QCOMPARE(items[items.size() - 2]->objectName(), QStringLiteral("StatisticsItem"));
    QCOMPARE(items.back()->text(), QString::fromUtf8("競合コピーを統合(&M)..."));
    QCOMPARE(items.back()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    items.back()->trigger();
    ui::MergeWindow* window = started.program->conflictCopies().mergeWindow();
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitFor([&] { return !window->view().busy; }));
    QVERIFY2(window->view().mergeEnabled, window->view().status.c_str());
    QVERIFY(window->view().counts.find("相手で覚えた 1 枚") != std::string::npos);
    QVERIFY(window->view().counts.find("相手で足した 1 枚") != std::string::npos);
    QCOMPARE(window->view().cards.size(), std::size_t{2});

    started.find<QPushButton>(*window, "mergeButton").click();
    QVERIFY(!window->isVisible());
    // The drill shows the merged deck: one card more, one fewer unlearned (two learned, four
    // added); the file stays as it was until 保存.
    QCOMPARE(allBefore, QString::fromUtf8("総数 3"));
    QCOMPARE(started.label("zmon"), QString::fromUtf8("総数 4"));
    QCOMPARE(started.label("nmon"), unlearnedBefore);
    QVERIFY(started.program->form1().drill().sharedDeck()->modified());
    QCOMPARE(testing_support::readFile(started.deckPath), kDeck);
    QVERIFY(!fs::exists(started.copyPath));
    QVERIFY(fs::exists(started.folder / "pelnaro-history" / "merged" / kCopyName));
    QVERIFY2(started.line().contains(QStringLiteral("pelnaro-history/merged/")),
             qPrintable(started.line()));

    // The editor takes the merge back in one undo.
    started.program->openDeckEditor();
    auto* editor = topLevelWindow<ui::DeckEditor>();
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->document().undoText(), std::string("競合コピーの統合"));
    started.find<QAction>(*editor, "undo").trigger();
    QCOMPARE(editor->document().text(core::TextEncoding::ShiftJis), kDeck);
    QCOMPARE(started.label("zmon"), allBefore);
}

// "two" became "two!" here and "two?" there; the learner keeps this side's.
void MergeWindowTest::aCardEditedOnBothSidesKeepsTheVersionChosen() {
    ProgramWithCopy started;
    testing_support::writeFile(started.deckPath, "Animals\r\n3\r\n12\r\n"
                                                 "one\r\n1\r\n\r\ntwo!\r\n2\r\n\r\n"
                                                 "three\r\n3\r\n\r\n");
    testing_support::writeFile(started.copyPath, "Animals\r\n3\r\n12\r\n"
                                                 "one\r\n1\r\n\r\ntwo?\r\n2\r\n\r\n"
                                                 "three\r\n3\r\n\r\n");
    const auto carry = [](const char* to, std::uint64_t id) {
        return review::formatLine(review::Carry{
            {1'767'600'000, review::identityOf("two", "2"), review::identityOf(to, "2")}, id});
    };
    fs::create_directory(started.folder / "pelnaro-history");
    testing_support::writeFile(started.folder / "pelnaro-history" / "laptop.tsv",
                               std::string(review::kHistoryHeader) + "\n" + carry("two!", 1) +
                                   "\n" + carry("two?", 2) + "\n");
    started.program->form1().loadDeckFile(started.deckPath);
    started.program->conflictCopies().openMerge();
    ui::MergeWindow* window = started.program->conflictCopies().mergeWindow();
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitFor([&] { return !window->view().busy; }));
    QCOMPARE(window->view().cards.size(), std::size_t{1});
    QVERIFY(window->view().cards[0].choosable);

    auto& cards = started.find<QTableView>(*window, "cardDifferences");
    auto& choice = started.find<QComboBox>(*window, "choiceBox");
    cards.setCurrentIndex(cards.model()->index(0, 0));
    QVERIFY(choice.isEnabled());
    QCOMPARE(choice.currentText(), QString::fromUtf8("両方残す"));
    choice.setCurrentIndex(1);
    emit choice.activated(1);
    QCOMPARE(cards.model()->index(0, 1).data().toString(),
             QString::fromUtf8("こちらの文だけ残します"));

    started.find<QPushButton>(*window, "mergeButton").click();
    QCOMPARE(started.label("zmon"), QString::fromUtf8("総数 3"));
    const core::LineList& lines = started.program->form1().drill().sharedDeck()->lines();
    QCOMPARE(lines.count(), 12);
    QCOMPARE(std::string(lines.peek(6)), std::string("two!"));
    QVERIFY(!fs::exists(started.copyPath));
}

REGISTER_UI_TEST(MergeWindowTest);

#include "MergeWindowTest.moc"
