#include "DeckTableModel.h"

#include "deck/Document.h"

#include <QColor>

namespace ui {
namespace {

const QColor kUnlearnedTint(255, 246, 230);
// A cell with a character the deck's encoding cannot hold, marked as soon as it is typed.
const QColor kUnsavableTint(255, 200, 200);

} // namespace

DeckTableModel::DeckTableModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void DeckTableModel::setDocument(const deck::Document* document) {
    beginResetModel();
    document_ = document;
    shownRows_ = document_ != nullptr ? document_->cardCount() : 0;
    endResetModel();
}

void DeckTableModel::documentChanged(int firstRow) {
    const int rows = document_ != nullptr ? document_->cardCount() : 0;
    // Rows come and go at the end of the view's count, which keeps the view's place and costs
    // the header one resize instead of the full rebuild a reset would make.
    if (rows > shownRows_) {
        beginInsertRows({}, shownRows_, rows - 1);
        shownRows_ = rows;
        endInsertRows();
    } else if (rows < shownRows_) {
        beginRemoveRows({}, rows, shownRows_ - 1);
        shownRows_ = rows;
        endRemoveRows();
    }
    // The row numbers in the header stay what they were, so only the cells are said to change.
    // A header told of a change to a million sections visits each of them, 30 ms a move.
    if (rows > 0 && firstRow < rows)
        emit dataChanged(index(std::max(firstRow, 0), 0), index(rows - 1, deck::kColumnCount - 1));
}

int DeckTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

int DeckTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : deck::kColumnCount;
}

QVariant DeckTableModel::data(const QModelIndex& index, int role) const {
    if (document_ == nullptr || !index.isValid() || index.row() >= document_->cardCount())
        return {};
    const int unlearned = document_->unlearnedCount();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(
            document_->cellText({index.row(), static_cast<deck::Column>(index.column())}));
    case Qt::BackgroundRole:
        if (!fits(index))
            return kUnsavableTint;
        if (index.row() < unlearned)
            return kUnlearnedTint;
        return {};
    case Qt::ToolTipRole:
        if (!fits(index))
            return QString::fromUtf8("%1 で保存できない文字があります")
                .arg(QString::fromUtf8(deck::encodingName(document_->encoding()).data()));
        return {};
    case BoundaryRole:
        if (index.row() == unlearned - 1)
            return BoundaryBelow;
        if (unlearned == 0 && index.row() == 0)
            return BoundaryAbove;
        return NoBoundary;
    default:
        return {};
    }
}

bool DeckTableModel::fits(const QModelIndex& index) const {
    return document_->cellFits({index.row(), static_cast<deck::Column>(index.column())},
                               document_->encoding());
}

QVariant DeckTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= deck::kColumnCount)
            return {};
        const std::string_view name = deck::columnName(static_cast<deck::Column>(section));
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    return section + 1;
}

Qt::ItemFlags DeckTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool DeckTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid())
        return false;
    // An editor left as it was opened makes no edit to undo.
    if (value.toString() == data(index, Qt::EditRole).toString())
        return true;
    emit cellTextEntered(index.row(), index.column(), value.toString());
    return true;
}

} // namespace ui
