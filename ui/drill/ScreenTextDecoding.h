#pragma once

#include "drill/ScreenText.h"

#include <QString>
#include <cstddef>

namespace ui {

// The most of a file's bytes that one text on screen shows. Far more than any box can hold at
// the smallest font, and small enough that laying it out never holds up the window, whatever
// size a line reaches.
inline constexpr std::size_t kShownBytes = 4096;

// A drill text as the screen shows it: the program's own words around the file's bytes, which
// are decoded by the encoding of the file they came from. Bytes beyond kShownBytes are left
// undecoded and a mark says that the text goes on.
QString screenString(const drill::ScreenText& text);

} // namespace ui
