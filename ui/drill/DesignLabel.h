#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QWidget;

namespace ui {

// A label of the designs: named for the tests, in its design font and colour, aligned to its
// top left, and showing its text as plain text, so markup in a deck line is text, never a
// picture or a link. Where it stands and how it sizes is left to the window.
QLabel* designLabel(QWidget* parent, const char* name, const char* caption, const QFont& font,
                    const QColor& colour);

} // namespace ui
