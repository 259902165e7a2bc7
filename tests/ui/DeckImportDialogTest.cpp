// The import's preview: the import's own notes, and the first row taken as column names or not.
#include "ui/editor/DeckImportDialog.h"

#include "TestRegistry.h"
#include "deck/Import.h"

#include <QCheckBox>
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
};

namespace {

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
    deck::ImportPreview preview = deck::ImportPreview::parse(bytes);
    ui::DeckImportDialog dialog(preview, QStringLiteral("cards.tsv"), nullptr);
    auto* notes = dialog.findChild<QListWidget*>(QStringLiteral("importNotes"));
    QCOMPARE(notes->count(), static_cast<int>(deck::kImportNotesKept) + 1);
    QCOMPARE(notes->item(notes->count() - 1)->text(),
             QString::fromUtf8("1501 行目（変更）: ほかに 500 行を直すか飛ばしました"));
}

void DeckImportDialogTest::readsThePreviewAgainWhenTheFirstRowChanges() {
    deck::ImportPreview preview =
        deck::ImportPreview::parse("Front\tBack\n", {.headerRow = deck::HeaderRow::No});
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
    QVERIFY(summary->text().contains(QString::fromUtf8("見出しの行のほかに")));
    header->setChecked(false);
    QVERIFY(importButton(dialog).isEnabled());
    QCOMPARE(preview.cardCount(), 1);

    deck::ImportPreview named = deck::ImportPreview::parse("Front\tBack\na\tb\nc\td\n");
    ui::DeckImportDialog again(named, QStringLiteral("cards.tsv"), nullptr);
    auto* namedHeader = again.findChild<QCheckBox*>(QStringLiteral("firstRowIsHeader"));
    QVERIFY(namedHeader->isChecked());
    namedHeader->setChecked(false);
    QCOMPARE(named.cardCount(), 3);
    QCOMPARE(again.findChild<QTableView*>(QStringLiteral("previewCards"))->model()->rowCount(), 3);
    QCOMPARE(named.cellText({0, deck::Column::Question}), "Front");
}

REGISTER_UI_TEST(DeckImportDialogTest);
#include "DeckImportDialogTest.moc"
