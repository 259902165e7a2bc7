#pragma once

#include <QColor>
#include <cstddef>

namespace ui {

// The statistics' colours: a calendar day's shade from 0 (no review) up, a grade's bar part
// (again first), and the due cards' bars.
QColor calendarShade(int shade);
QColor gradeColour(std::size_t grade);
QColor dueColour();

} // namespace ui
