#pragma once

#include "drill/ScreenText.h"

#include <QString>

namespace ui {

// A drill text as the screen shows it: the program's own words around the file's bytes, which
// are decoded by the encoding of the file they came from.
QString screenString(const drill::ScreenText& text);

} // namespace ui
