#include "MergeRowsModel.h"

#include <array>

namespace ui {

namespace {

constexpr std::array<const char*, 6> kColumnNames = {"違い", "統合では", "こちら",
                                                     "相手", "問題",     "相手の問題"};

} // namespace

void MergeRowsModel::setRows(const std::vector<app::MergeRow>& rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

void MergeRowsModel::rowChanged(int row, const app::MergeRow& changed) {
    if (row < 0 || row >= rowCount())
        return;
    rows_[static_cast<std::size_t>(row)] = changed;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int MergeRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int MergeRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kColumnNames.size());
}

QVariant MergeRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const app::MergeRow& row = rows_[static_cast<std::size_t>(index.row())];
    const std::string* texts[] = {&row.what,      &row.does, &row.cardHere,
                                  &row.cardThere, &row.text, &row.textThere};
    return QString::fromStdString(*texts[index.column()]);
}

QVariant MergeRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(kColumnNames.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kColumnNames[static_cast<std::size_t>(section)]);
}

} // namespace ui
