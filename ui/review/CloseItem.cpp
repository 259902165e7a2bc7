#include "CloseItem.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace ui {

QAction* addCloseItem(QWidget& window, QMenu& menu) {
    QAction* close = menu.addAction(QString::fromUtf8("閉じる(&C)"));
    close->setObjectName(QStringLiteral("CloseItem"));
    close->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)});
    QObject::connect(close, &QAction::triggered, &window, &QWidget::close);
    return close;
}

} // namespace ui
