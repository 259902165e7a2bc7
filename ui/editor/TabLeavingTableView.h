#pragma once

#include <QTableView>

namespace ui {

// A table whose Tab moves from cell to cell, as Qt's tables do, but lets the keyboard out: Tab
// on the last cell and Shift+Tab on the first go to the next and previous control, and
// Ctrl+Tab and Ctrl+Shift+Tab always do, as in Qt's other item views.
class TabLeavingTableView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ui
