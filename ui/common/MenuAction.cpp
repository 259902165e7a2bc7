#include "MenuAction.h"

#include <QAction>
#include <QWidget>

namespace ui {

QAction* menuAction(QWidget& window, const char* name, const char* caption,
                    const QKeySequence& shortcut) {
    auto* item = new QAction(QString::fromUtf8(caption), &window);
    item->setObjectName(QString::fromUtf8(name));
    item->setShortcut(shortcut);
    return item;
}

} // namespace ui
