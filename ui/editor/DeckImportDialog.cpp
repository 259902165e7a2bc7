#include "DeckImportDialog.h"

#include "TabLeavingTableView.h"
#include "deck/Import.h"

#include <QAbstractTableModel>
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

// The preview's cards, read-only; a cell is decoded only when the view asks for it.
class PreviewModel : public QAbstractTableModel {
public:
    PreviewModel(const deck::ImportPreview& preview, QObject* parent)
        : QAbstractTableModel(parent)
        , preview_(preview) {}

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

QString noteText(const deck::ImportNote& note) {
    const QString kind = note.kind == deck::ImportNote::Kind::Skipped ? QString::fromUtf8("省略")
                                                                      : QString::fromUtf8("変更");
    return QString::fromUtf8("%1 行目（%2）: %3")
        .arg(note.line)
        .arg(kind, QString::fromStdString(note.message));
}

// Enough notes to see what happened; a source with more says how many it left out.
constexpr int kNotesShown = 1000;

} // namespace

DeckImportDialog::DeckImportDialog(const deck::ImportPreview& preview, const QString& sourceName,
                                   QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("DeckImportDialog"));
    setWindowTitle(QString::fromUtf8("インポートの確認 - %1").arg(sourceName));
    resize(720, 520);

    auto* summary = new QLabel(
        QString::fromUtf8("%1 枚のカードを取り込みます（%2、%3区切り）。")
            .arg(preview.cardCount())
            .arg(preview.encoding() == core::TextEncoding::Utf8 ? QStringLiteral("UTF-8")
                                                                : QStringLiteral("Shift-JIS"))
            .arg(preview.separator() == deck::Separator::Comma ? QString::fromUtf8("カンマ")
                                                               : QString::fromUtf8("タブ")),
        this);
    summary->setTextFormat(Qt::PlainText);

    auto* cards = new TabLeavingTableView(this);
    cards->setObjectName(QStringLiteral("previewCards"));
    cards->setAccessibleName(QString::fromUtf8("取り込むカード"));
    cards->setModel(new PreviewModel(preview, cards));
    cards->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    cards->horizontalHeader()->setStretchLastSection(true);
    cards->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* notes = new QListWidget(this);
    notes->setObjectName(QStringLiteral("importNotes"));
    notes->setAccessibleName(QString::fromUtf8("変更・省略した行の報告"));
    const auto& all = preview.notes();
    for (std::size_t i = 0; i < all.size() && i < kNotesShown; ++i)
        notes->addItem(noteText(all[i]));
    if (all.size() > kNotesShown)
        notes->addItem(QString::fromUtf8("ほか %1 件").arg(all.size() - kNotesShown));
    auto* notesTitle = new QLabel(all.empty() ? QString::fromUtf8("変更・省略した行はありません。")
                                              : QString::fromUtf8("変更・省略した行:"),
                                  this);

    newDeck_ = new QRadioButton(QString::fromUtf8("新しいデッキにする(&N)"), this);
    newDeck_->setObjectName(QStringLiteral("importAsNewDeck"));
    append_ =
        new QRadioButton(QString::fromUtf8("開いているデッキの未修カードの後に追加(&A)"), this);
    append_->setObjectName(QStringLiteral("importAppend"));
    newDeck_->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QString::fromUtf8("取り込む"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(cards, 3);
    layout->addWidget(notesTitle);
    layout->addWidget(notes, 1);
    layout->addWidget(newDeck_);
    layout->addWidget(append_);
    layout->addWidget(buttons);
}

deck::EditorDialogs::ImportTarget DeckImportDialog::target() const {
    return append_->isChecked() ? deck::EditorDialogs::ImportTarget::AppendToDeck
                                : deck::EditorDialogs::ImportTarget::NewDeck;
}

} // namespace ui
