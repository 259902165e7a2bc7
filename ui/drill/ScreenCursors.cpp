#include "ScreenCursors.h"

#include <QCoreApplication>
#include <QHash>

namespace ui {
namespace {

QHash<int, QCursor>& cursorTable() {
    static QHash<int, QCursor> table;
    // Cursors hold pictures, which must go before the application object does.
    static const bool cleanupRegistered = [] {
        qAddPostRoutine([] { cursorTable().clear(); });
        return true;
    }();
    (void)cleanupRegistered;
    return table;
}

} // namespace

void setScreenCursor(int number, const QCursor& cursor) {
    cursorTable().insert(number, cursor);
}

QCursor screenCursor(int number) {
    return cursorTable().value(number, QCursor(Qt::ArrowCursor));
}

} // namespace ui
