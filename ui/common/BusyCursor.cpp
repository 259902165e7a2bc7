/*
 * Pushes a cursor onto Qt's override stack and pops it again, so these objects may nest.
 */
#include "BusyCursor.h"

#include <QApplication>

namespace ui {

BusyCursor::BusyCursor(bool busy)
    : busy_(busy) {
    if (busy_)
        QApplication::setOverrideCursor(Qt::BusyCursor);
}

BusyCursor::~BusyCursor() {
    if (busy_)
        QApplication::restoreOverrideCursor();
}

} // namespace ui
