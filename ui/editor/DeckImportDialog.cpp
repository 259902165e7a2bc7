#include "DeckImportDialog.h"

#include "TabLeavingTableView.h"
#include "deck/Import.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {
namespace {

QStringList columnTitles() {
    return {QString::fromUtf8("問題"), QString::fromUtf8("解答"), QString::fromUtf8("解説")};
}

QString noteText(const deck::ImportNote& note) {
    const QString kind = note.kind == deck::ImportNote::Kind::Skipped ? QString::fromUtf8("省略")
                                                                      : QString::fromUtf8("変更");
    return QString::fromUtf8("%1 行目（%2）: %3")
        .arg(note.line)
        .arg(kind, QString::fromStdString(note.message));
}

} // namespace

// The preview's cards, read-only; a cell is decoded only when the view asks for it.
class PreviewModel : public QAbstractTableModel {
public:
    PreviewModel(const deck::ImportPreview& preview, QObject* parent)
        : QAbstractTableModel(parent)
        , preview_(preview) {}

    // The preview has been read again in place.
    void reset() {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : preview_.cardCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : deck::kColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return QString::fromStdString(
            preview_.cellText({index.row(), static_cast<deck::Column>(index.column())}));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal)
            return columnTitles().value(section);
        return section + 1;
    }

private:
    const deck::ImportPreview& preview_;
};

DeckImportDialog::DeckImportDialog(deck::ImportPreview& preview, const QString& sourceName,
                                   QWidget* parent)
    : QDialog(parent)
    , preview_(preview) {
    setObjectName(QStringLiteral("DeckImportDialog"));
    setWindowTitle(QString::fromUtf8("インポートの確認 - %1").arg(sourceName));
    resize(720, 520);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("importSummary"));
    summary_->setTextFormat(Qt::PlainText);
    header_ = new QCheckBox(QString::fromUtf8("1 行目は見出し(&H)"), this);
    header_->setObjectName(QStringLiteral("firstRowIsHeader"));
    header_->setChecked(preview.firstRowIsHeader());
    connect(header_, &QCheckBox::toggled, this, &DeckImportDialog::readAgain);

    auto* cards = new TabLeavingTableView(this);
    cards->setObjectName(QStringLiteral("previewCards"));
    cards->setAccessibleName(QString::fromUtf8("取り込むカード"));
    model_ = new PreviewModel(preview, cards);
    cards->setModel(model_);
    cards->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    cards->horizontalHeader()->setStretchLastSection(true);
    cards->setEditTriggers(QAbstractItemView::NoEditTriggers);

    notes_ = new QListWidget(this);
    notes_->setObjectName(QStringLiteral("importNotes"));
    notes_->setAccessibleName(QString::fromUtf8("変更・省略した行の報告"));
    notesTitle_ = new QLabel(this);

    newDeck_ = new QRadioButton(QString::fromUtf8("新しいデッキにする(&N)"), this);
    newDeck_->setObjectName(QStringLiteral("importAsNewDeck"));
    append_ =
        new QRadioButton(QString::fromUtf8("開いているデッキの未修カードの後に追加(&A)"), this);
    append_->setObjectName(QStringLiteral("importAppend"));
    newDeck_->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    accept_ = buttons->addButton(QString::fromUtf8("取り込む"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(header_);
    layout->addWidget(cards, 3);
    layout->addWidget(notesTitle_);
    layout->addWidget(notes_, 1);
    layout->addWidget(newDeck_);
    layout->addWidget(append_);
    layout->addWidget(buttons);
    showPreview();
}

void DeckImportDialog::showPreview() {
    summary_->setText(
        QString::fromUtf8(
            "%1 枚のカードを取り込みます（%2、%3区切り）。\n新しいデッキにするとき: %4")
            .arg(preview_.cardCount())
            .arg(preview_.encoding() == core::TextEncoding::Utf8 ? QStringLiteral("UTF-8")
                                                                 : QStringLiteral("Shift-JIS"))
            .arg(preview_.separator() == deck::Separator::Comma ? QString::fromUtf8("カンマ")
                                                                : QString::fromUtf8("タブ"))
            .arg(QString::fromStdString(preview_.deckEncodingSummary())));
    model_->reset();
    // The import keeps its notes within its own limit and says how many more there were.
    notes_->clear();
    for (const deck::ImportNote& note : preview_.notes())
        notes_->addItem(noteText(note));
    notesTitle_->setText(preview_.notes().empty()
                             ? QString::fromUtf8("変更・省略した行はありません。")
                             : QString::fromUtf8("変更・省略した行:"));
    accept_->setEnabled(true);
}

void DeckImportDialog::readAgain(bool firstRowIsHeader) {
    try {
        preview_ = preview_.parsedAgain(
            {.headerRow = firstRowIsHeader ? deck::HeaderRow::Yes : deck::HeaderRow::No});
    } catch (const deck::ImportError& error) {
        // The cards shown stay those of the last reading, which cannot be taken with this choice.
        summary_->setText(QString::fromUtf8("この設定では取り込めません: %1")
                              .arg(QString::fromUtf8(error.what())));
        accept_->setEnabled(false);
        return;
    }
    showPreview();
}

deck::EditorDialogs::ImportTarget DeckImportDialog::target() const {
    return append_->isChecked() ? deck::EditorDialogs::ImportTarget::AppendToDeck
                                : deck::EditorDialogs::ImportTarget::NewDeck;
}

} // namespace ui
