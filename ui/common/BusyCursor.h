#pragma once

#include <QApplication>
#include <QCursor>

namespace ui {

// Shows the busy pointer for as long as it lives: around a command that may run for longer than
// a user waits without a sign (moving or deleting a large selection, checking a large deck).
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::BusyCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace ui
