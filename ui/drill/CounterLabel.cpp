#include "CounterLabel.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace ui {
namespace {

// Below this a digit of the counters' face is no longer readable; the label then stays cut.
constexpr int kSmallestCounterPixelHeight = 6;

} // namespace

void setCounterText(QLabel& label, const QString& text, int rightEdge) {
    label.setText(text);
    const int room = rightEdge - label.x();
    QFont font = label.font();
    font.setPixelSize(kCounterPixelHeight);
    const int designedWidth = QFontMetrics(font).horizontalAdvance(text);
    if (designedWidth > room) {
        // Widths grow about in step with the height, so the first guess is at most a pixel off;
        // a count line of megabytes is measured twice, not once a pixel.
        int pixels = std::max(kSmallestCounterPixelHeight,
                              kCounterPixelHeight * std::max(room, 0) / designedWidth);
        font.setPixelSize(pixels);
        while (pixels > kSmallestCounterPixelHeight &&
               QFontMetrics(font).horizontalAdvance(text) > room)
            font.setPixelSize(--pixels);
    }
    if (font != label.font())
        label.setFont(font);
    label.adjustSize();
}

} // namespace ui
