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

// Qt holds back enter and leave while a button is held and catches up after the release; the
// label has then already followed the pointer by its moves, so a notice that repeats the side the
// pointer is on is passed over.
void TURLLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    if (!pointerInside_)
        mouseEntered();
}

void TURLLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    if (pointerInside_)
        mouseLeft();
}

void TURLLabel::mouseEntered() {
    pointerInside_ = true;
    if (hotTrack_) {
        SavedColor = fontColour(*this);
        setFontColour(*this, hotColor_);
    }
}

void TURLLabel::mouseLeft() {
    pointerInside_ = false;
    if (hotTrack_)
        setFontColour(*this, SavedColor);
}

// The pressed colour ends as soon as the pointer leaves the label, even with the button still
// down, and the hot colour comes back when it returns.
void TURLLabel::mouseMoveEvent(QMouseEvent* event) {
    QLabel::mouseMoveEvent(event);
    if (event->buttons() == Qt::NoButton)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    if (inside && !pointerInside_)
        mouseEntered();
    else if (!inside && pointerInside_)
        mouseLeft();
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
