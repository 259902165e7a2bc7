#pragma once

#include <QCursor>

namespace ui {

// The program's table of cursors by number, as the design's controls name their pointers.
// Entering a cursor under a number replaces the one that was there; a number without an entry
// gives the ordinary arrow.
void setScreenCursor(int number, const QCursor& cursor);
QCursor screenCursor(int number);

} // namespace ui
