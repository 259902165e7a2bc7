#pragma once

class QAction;
class QMenu;
class QWidget;

namespace ui {

// 閉じる(&C) at the end of the menu, closing the window on Ctrl+W as the deck editor does, and
// on Escape, as a window that only shows things is expected to.
QAction* addCloseItem(QWidget& window, QMenu& menu);

} // namespace ui
