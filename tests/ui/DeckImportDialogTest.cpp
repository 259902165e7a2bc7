// The import's preview of a package: the columns named by the fields they come from, and another
// choice of fields shown at once, with the notes' reports.
#include "ui/DeckImportDialog.h"

#include "PackageWriter.h"
#include "TestRegistry.h"
#include "deck/ImportSource.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

deck::ImportPreview vocabularyPreview() {
    namespace pw = package_writer;
    const std::string package =
        pw::package(pw::Layout::Anki21b, {{7, "Vocab", {"English", "日本語", "例文", "メモ"}}},
                    {{7, "cat\x1f猫\x1fThe cat sleeps.\x1f"},
                     {7, "run\x1f走る\x1f\x1f"},
                     {7, "\x1fなし\x1f\x1f"}});
    std::shared_ptr<char[]> bytes(new char[package.size()]);
    std::copy(package.begin(), package.end(), bytes.get());
    return deck::importSource(core::FileBytes{std::move(bytes), package.size()});
}

QString cell(const QTableView& view, int row, int column) {
    return view.model()->index(row, column).data().toString();
}

} // namespace

class DeckImportDialogTest : public QObject {
    Q_OBJECT
private slots:
    void namesTheFieldsAndFollowsAnotherChoice();
};

void DeckImportDialogTest::namesTheFieldsAndFollowsAnotherChoice() {
    deck::ImportPreview preview = vocabularyPreview();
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
    QVERIFY(dialog.findChild<QLabel*>()->text().startsWith(QString::fromUtf8("3 枚のカード")));
    QCOMPARE(preview.fieldChoice(), (deck::FieldChoice{1, 1, deck::FieldChoice::kNoField}));

    auto* importButton = dialog.findChild<QPushButton*>();
    QVERIFY(importButton && importButton->isEnabled());
    question->setCurrentIndex(3);
    QCOMPARE(cards->model()->rowCount(), 0);
    QVERIFY(!importButton->isEnabled());
}

REGISTER_UI_TEST(DeckImportDialogTest);
#include "DeckImportDialogTest.moc"
