#include "DeckImportDialog.h"

#include "TabLeavingTableView.h"
#include "deck/Cell.h"
#include "import/Import.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {
namespace {

QString noteText(const imports::ImportNote& note, bool fromNotes) {
    const QString kind = note.kind == imports::ImportNote::Kind::Skipped
                             ? QString::fromUtf8("省略")
                             : QString::fromUtf8("変更");
    return (fromNotes ? QString::fromUtf8("ノート %1（%2）: %3")
                      : QString::fromUtf8("%1 行目（%2）: %3"))
        .arg(note.line)
        .arg(kind, QString::fromStdString(note.message));
}

} // namespace

// The preview's cards, read-only; a cell is decoded only when the view asks for it. Columns
// filled from notes carry the name of the field they come from.
class PreviewModel : public QAbstractTableModel {
public:
    PreviewModel(const imports::ImportPreview& preview, QObject* parent)
        : QAbstractTableModel(parent)
        , preview_(preview) {
        nameColumns();
    }

    // The preview has been read again, or its fields chosen again, in place.
    void reset() {
        beginResetModel();
        nameColumns();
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
        return QString::fromStdString(preview_.cellText(index.row(), index.column()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal)
            return titles_.value(section);
        return section + 1;
    }

private:
    void nameColumns() {
        titles_.clear();
        for (const deck::Column column :
             {deck::Column::Question, deck::Column::Answer, deck::Column::Explanation}) {
            const std::string_view name = deck::columnName(column);
            titles_ << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        }
        if (preview_.noteSource().empty())
            return;
        const std::vector<std::string> names = preview_.fieldNames();
        const imports::FieldChoice choice = preview_.fieldChoice();
        const std::int32_t chosen[] = {choice.question, choice.answer, choice.explanation};
        for (int column = 0; column < titles_.size(); ++column) {
            const auto field = static_cast<std::size_t>(chosen[column]);
            if (chosen[column] != imports::FieldChoice::kNoField && field < names.size())
                titles_[column] +=
                    QString::fromUtf8("（%1）").arg(QString::fromStdString(names[field]));
        }
    }

    const imports::ImportPreview& preview_;
    QStringList titles_;
};

DeckImportDialog::DeckImportDialog(imports::ImportPreview& preview, const QString& sourceName,
                                   QWidget* parent)
    : QDialog(parent)
    , preview_(preview) {
    setObjectName(QStringLiteral("DeckImportDialog"));
    setWindowTitle(QString::fromUtf8("インポートの確認 - %1").arg(sourceName));
    resize(720, 520);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("importSummary"));
    summary_->setTextFormat(Qt::PlainText);
    // A table may name its columns in its first row; a package's notes have named fields.
    const bool fromNotes = !preview.noteSource().empty();
    if (!fromNotes) {
        header_ = new QCheckBox(QString::fromUtf8("1 行目は見出し(&H)"), this);
        header_->setObjectName(QStringLiteral("firstRowIsHeader"));
        header_->setChecked(preview.firstRowIsHeader());
        connect(header_, &QCheckBox::toggled, this, &DeckImportDialog::readAgain);
    }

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
    if (fromNotes)
        layout->addWidget(fieldChoice());
    else
        layout->addWidget(header_);
    layout->addWidget(cards, 3);
    layout->addWidget(notesTitle_);
    layout->addWidget(notes_, 1);
    layout->addWidget(newDeck_);
    layout->addWidget(append_);
    layout->addWidget(buttons);
    showPreview();
}

// One list a column: the notes' fields by number and name, the explanation also none.
QWidget* DeckImportDialog::fieldChoice() {
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    const std::vector<std::string> names = preview_.fieldNames();
    const imports::FieldChoice choice = preview_.fieldChoice();
    const std::int32_t chosen[] = {choice.question, choice.answer, choice.explanation};
    const char* const labels[] = {
        "問題にするフィールド(&Q):", "解答にするフィールド(&W):", "解説にするフィールド(&E):"};
    const char* const objectNames[] = {"questionField", "answerField", "explanationField"};
    for (std::size_t column = 0; column < fields_.size(); ++column) {
        auto* list = new QComboBox(box);
        list->setObjectName(QString::fromLatin1(objectNames[column]));
        for (std::size_t field = 0; field < names.size(); ++field)
            list->addItem(
                QStringLiteral("%1: %2").arg(field + 1).arg(QString::fromStdString(names[field])),
                static_cast<int>(field));
        // The question must come from some field; the others may stay empty.
        if (column > 0)
            list->addItem(QString::fromUtf8("（なし）"), imports::FieldChoice::kNoField);
        const int current = list->findData(chosen[column]);
        list->setCurrentIndex(current >= 0 ? current : list->count() - 1);
        connect(list, &QComboBox::currentIndexChanged, this, &DeckImportDialog::chooseFields);
        form->addRow(QString::fromUtf8(labels[column]), list);
        fields_[column] = list;
    }
    return box;
}

void DeckImportDialog::chooseFields() {
    preview_.chooseFields({fields_[0]->currentData().toInt(), fields_[1]->currentData().toInt(),
                           fields_[2]->currentData().toInt()});
    showPreview();
}

void DeckImportDialog::showPreview() {
    const bool fromNotes = !preview_.noteSource().empty();
    const QString source = fromNotes ? QString::fromStdString(std::string(preview_.noteSource()))
                                     : QString::fromUtf8("%1、%2区切り")
                                           .arg(preview_.encoding() == core::TextEncoding::Utf8
                                                    ? QStringLiteral("UTF-8")
                                                    : QStringLiteral("Shift-JIS"))
                                           .arg(preview_.separator() == imports::Separator::Comma
                                                    ? QString::fromUtf8("カンマ")
                                                    : QString::fromUtf8("タブ"));
    summary_->setText(
        QString::fromUtf8("%1 枚のカードを取り込みます（%2）。\n新しいデッキにするとき: %3")
            .arg(preview_.cardCount())
            .arg(source, QString::fromStdString(preview_.deckEncodingSummary())));
    model_->reset();
    // The import keeps its notes within its own limit and says how many more there were.
    notes_->clear();
    for (const imports::ImportNote& note : preview_.notes())
        notes_->addItem(noteText(note, fromNotes));
    const QString what = fromNotes ? QString::fromUtf8("ノート") : QString::fromUtf8("行");
    notesTitle_->setText(preview_.notes().empty()
                             ? QString::fromUtf8("変更・省略した%1はありません。").arg(what)
                             : QString::fromUtf8("変更・省略した%1:").arg(what));
    // A choice of fields that leaves no card has nothing to import.
    accept_->setEnabled(preview_.cardCount() > 0);
}

void DeckImportDialog::readAgain(bool firstRowIsHeader) {
    try {
        preview_ = preview_.parsedAgain(
            {.headerRow = firstRowIsHeader ? imports::HeaderRow::Yes : imports::HeaderRow::No});
    } catch (const imports::ImportError& error) {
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
