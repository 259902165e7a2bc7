#pragma once

class QLabel;
class QString;

namespace ui {

// The counters' design: bold, 15 pixels high, sizing themselves to their text, standing close to
// the window's right edge.
constexpr int kCounterPixelHeight = 15;

// Shows a counter's text as designed while it fits before rightEdge; a number too wide for the
// room the design leaves (a deck of a hundred thousand cards or more) is drawn smaller until every
// digit shows, since a cut number reads as another number.
void setCounterText(QLabel& label, const QString& text, int rightEdge);

} // namespace ui
