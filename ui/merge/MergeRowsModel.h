#pragma once

#include "app/MergeView.h"

#include <QAbstractTableModel>
#include <vector>

namespace ui {

// The cards that differ, as the merge window's table shows them: the presenter's rows, one a
// card, read only for the rows on screen, so a copy of thousands of differences lists at once.
class MergeRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const std::vector<app::MergeRow>& rows);
    // One row's choice changed: only that row is shown anew.
    void rowChanged(int row, const app::MergeRow& changed);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<app::MergeRow> rows_;
};

} // namespace ui
