#include "URLLabel.h"

#include "Fonts.h"
#include "ScreenCursors.h"

#include <QMouseEvent>
#include <utility>

namespace ui {

TURLLabel::TURLLabel(QWidget* owner, ShellExecuteFunction shell)
    : QLabel(owner)
    , shell_(std::move(shell))
    , hotColor_(colours::aqua)
    , pushedColor_(colours::red) {
    setTextFormat(Qt::PlainText);
    setScreenCursor(kHandPointCursor, LoadCursorA("HANDPOINT"));
    setCursorNumber(kHandPointCursor);
}

void TURLLabel::setCursorNumber(int number) {
    cursorNumber_ = number;
    setCursor(screenCursor(number));
}

void TURLLabel::setHotTrack(bool hotTrack) {
    if (hotTrack == hotTrack_)
        return;
    hotTrack_ = hotTrack;
    update();
}

void TURLLabel::setHotColor(const QColor& colour) {
    if (colour == hotColor_)
        return;
    hotColor_ = colour;
    update();
}

void TURLLabel::setPushedColor(const QColor& colour) {
    if (colour == pushedColor_)
        return;
    pushedColor_ = colour;
    update();
}

void TURLLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    if (hotTrack_) {
        SavedColor = fontColour(*this);
        setFontColour(*this, hotColor_);
    }
}

void TURLLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    if (hotTrack_)
        setFontColour(*this, SavedColor);
}

// Every button and each half of a double click lands here: Qt delivers the second press of a
// double click as a double-click event, which QWidget hands on to this handler.
void TURLLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    // Taken here, so the release comes back to the label and not to whatever lies beneath it.
    event->accept();
    if (hotTrack_)
        setFontColour(*this, pushedColor_);
    if (executable_ && shell_)
        shell_(nullptr, "OPEN", text(), QString(), QString(), SW_SHOW);
}

void TURLLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (!hotTrack_)
        return;
    const QPoint pointer = mapFromGlobal(GetCursorPos());
    setFontColour(*this, PtInRect(rect(), pointer) ? hotColor_ : SavedColor);
}

} // namespace ui
