// The import's preview: the import's own notes, the first row taken as column names or not, and
// for a package the columns named by the fields they come from and another choice of fields.
#include "ui/editor/DeckImportDialog.h"

#include "PackageWriter.h"
#include "TestRegistry.h"
#include "import/Import.h"
#include "import/ImportSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

class DeckImportDialogTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheNotesAsTheImportGivesThem();
    void readsThePreviewAgainWhenTheFirstRowChanges();
    void namesTheFieldsAndFollowsAnotherChoice();
};

namespace {

imports::ImportPreview vocabularyPreview() {
    namespace pw = package_writer;
    const std::string package =
        pw::package(pw::Layout::Anki21b, {{7, "Vocab", {"English", "日本語", "例文", "メモ"}}},
                    {{7, "cat\x1f猫\x1fThe cat sleeps.\x1f"},
                     {7, "run\x1f走る\x1f\x1f"},
                     {7, "\x1fなし\x1f\x1f"}});
    std::shared_ptr<char[]> bytes(new char[package.size()]);
    std::copy(package.begin(), package.end(), bytes.get());
    return imports::importSource(core::FileBytes{std::move(bytes), package.size()});
}

QString cell(const QTableView& view, int row, int column) {
    return view.model()->index(row, column).data().toString();
}

QPushButton& importButton(QDialog& dialog) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == QString::fromUtf8("取り込む"))
            return *button;
    }
    throw std::runtime_error("no import button");
}

} // namespace

void DeckImportDialogTest::showsTheNotesAsTheImportGivesThem() {
    std::string bytes;
    for (int row = 0; row < 1500; ++row)
        bytes += "\tno question\n";
    bytes += "q\ta\n";
    imports::ImportPreview preview = imports::ImportPreview::parse(bytes);
    ui::DeckImportDialog dialog(preview, QStringLiteral("cards.tsv"), nullptr);
    auto* notes = dialog.findChild<QListWidget*>(QStringLiteral("importNotes"));
    QCOMPARE(notes->count(), static_cast<int>(imports::kImportNotesKept) + 1);
    QCOMPARE(notes->item(notes->count() - 1)->text(),
             QString::fromUtf8("1501 行目（変更）: ほかに 500 行を直すか飛ばしました"));
}

void DeckImportDialogTest::readsThePreviewAgainWhenTheFirstRowChanges() {
    imports::ImportPreview preview =
        imports::ImportPreview::parse("Front\tBack\n", {.headerRow = imports::HeaderRow::No});
    ui::DeckImportDialog dialog(preview, QStringLiteral("cards.tsv"), nullptr);
    auto* header = dialog.findChild<QCheckBox*>(QStringLiteral("firstRowIsHeader"));
    auto* cards = dialog.findChild<QTableView*>(QStringLiteral("previewCards"));
    auto* summary = dialog.findChild<QLabel*>(QStringLiteral("importSummary"));
    QVERIFY(!header->isChecked());
    QCOMPARE(cards->model()->rowCount(), 1);
    QVERIFY(summary->text().contains(QString::fromUtf8("Shift-JIS のデッキにします")));

    // Nothing but the names is left: the import cannot be taken, and says why.
    header->setChecked(true);
    QVERIFY(!importButton(dialog).isEnabled());
    QVERIFY(summary->text().contains(QString::fromUtf8("見出し）として飛ばしたので")));
    header->setChecked(false);
    QVERIFY(importButton(dialog).isEnabled());
    QCOMPARE(preview.cardCount(), 1);

    imports::ImportPreview named = imports::ImportPreview::parse("Front\tBack\na\tb\nc\td\n");
    ui::DeckImportDialog again(named, QStringLiteral("cards.tsv"), nullptr);
    auto* namedHeader = again.findChild<QCheckBox*>(QStringLiteral("firstRowIsHeader"));
    QVERIFY(namedHeader->isChecked());
    namedHeader->setChecked(false);
    QCOMPARE(named.cardCount(), 3);
    QCOMPARE(again.findChild<QTableView*>(QStringLiteral("previewCards"))->model()->rowCount(), 3);
    QCOMPARE(named.cellText(0, 0), "Front");
}

void DeckImportDialogTest::namesTheFieldsAndFollowsAnotherChoice() {
    imports::ImportPreview preview = vocabularyPreview();
    ui::DeckImportDialog dialog(preview, QStringLiteral("vocab.apkg"), nullptr);
    auto* cards = dialog.findChild<QTableView*>(QStringLiteral("previewCards"));
    auto* notes = dialog.findChild<QListWidget*>(QStringLiteral("importNotes"));
    auto* question = dialog.findChild<QComboBox*>(QStringLiteral("questionField"));
    auto* explanation = dialog.findChild<QComboBox*>(QStringLiteral("explanationField"));
    QVERIFY(cards && notes && question && explanation);

    QCOMPARE(cards->model()->headerData(0, Qt::Horizontal).toString(),
             QString::fromUtf8("問題（English）"));
    QCOMPARE(cards->model()->rowCount(), 2);
    QCOMPARE(notes->item(0)->text(), QString::fromUtf8("ノート 3（省略）: 問題が空です"));

    question->setCurrentIndex(1);
    explanation->setCurrentIndex(explanation->count() - 1);
    QCOMPARE(cards->model()->rowCount(), 3);
    QCOMPARE(cell(*cards, 0, 0), QString::fromUtf8("猫"));
    QCOMPARE(cell(*cards, 2, 0), QString::fromUtf8("なし"));
    QCOMPARE(cell(*cards, 0, 2), QString());
    QCOMPARE(cards->model()->headerData(0, Qt::Horizontal).toString(),
             QString::fromUtf8("問題（日本語）"));
    QCOMPARE(cards->model()->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("解説"));
    QCOMPARE(notes->count(), 0);
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("importSummary"))
                ->text()
                .startsWith(QString::fromUtf8("3 枚のカード")));
    QCOMPARE(preview.fieldChoice(), (imports::FieldChoice{1, 1, imports::FieldChoice::kNoField}));

    QVERIFY(importButton(dialog).isEnabled());
    question->setCurrentIndex(3);
    QCOMPARE(cards->model()->rowCount(), 0);
    QVERIFY(!importButton(dialog).isEnabled());
}

REGISTER_UI_TEST(DeckImportDialogTest);
#include "DeckImportDialogTest.moc"
