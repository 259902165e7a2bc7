#include "TabLeavingTableView.h"

#include <QKeyEvent>

namespace ui {

void TabLeavingTableView::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!tab) {
        QTableView::keyPressEvent(event);
        return;
    }
    const bool back =
        event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
    const QModelIndex current = currentIndex();
    const int rows = model() != nullptr ? model()->rowCount() : 0;
    const int columns = model() != nullptr ? model()->columnCount() : 0;
    const bool atEdge =
        !current.isValid() || (back ? current.row() == 0 && current.column() == 0
                                    : current.row() == rows - 1 && current.column() == columns - 1);
    if (event->modifiers().testFlag(Qt::ControlModifier) || atEdge) {
        // The widget's own chain, not the view's, which would move the cell again.
        QWidget::focusNextPrevChild(!back);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace ui
