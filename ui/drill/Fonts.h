#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace ui {

// The faces, sizes and colours of the program's design, and the way the design's Windows faces
// find a face on Linux. Which widget wears which font is left to the windows.

// The design's faces, kept by their own names so a font chosen in the font dialog and the
// design's fonts speak the same language.
inline constexpr char kPGothic[] = "ＭＳ Ｐゴシック";
inline constexpr char kGothic[] = "ＭＳ ゴシック";

// Maps the design's faces to the metric-compatible IPA faces, with Noto Sans CJK JP behind
// them, so Japanese text never falls back to a face without its glyphs, and notes which of
// them is installed. Call it once the application exists.
void installFontSubstitutions();

enum class Weight { Regular, Bold };
enum class Slant { Upright, Italic };

// A design font: the face, the character height in pixels and the style. It names the
// installed face the design's face maps to, the one Qt would find for the design's name; before
// installFontSubstitutions(), or with none of them installed, it names the design's face.
QFont designFont(const char* face, int pixelHeight, Weight weight = Weight::Regular,
                 Slant slant = Slant::Upright);

namespace colours {
inline const QColor maroon{128, 0, 0};
inline const QColor red{255, 0, 0};
inline const QColor navy{0, 0, 128};
inline const QColor green{0, 128, 0};
inline const QColor olive{128, 128, 0};
inline const QColor teal{0, 128, 128};
inline const QColor black{0, 0, 0};
inline const QColor aqua{0, 255, 255};
} // namespace colours

// The colour a widget draws its text in: labels, buttons and edit fields alike.
void setFontColour(QWidget& widget, const QColor& colour);
QColor fontColour(const QWidget& widget);

// The system's window-text colour, which a font takes unless it names its own.
QColor windowTextColour();

} // namespace ui
