#pragma once

#include <QKeySequence>

class QAction;
class QWidget;

namespace ui {

// A menu command of a window, named for tests and screen readers, with its shortcut.
QAction* menuAction(QWidget& window, const char* name, const char* caption,
                    const QKeySequence& shortcut);

} // namespace ui
