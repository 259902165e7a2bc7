#pragma once

#include "WinApi.h"

#include <QColor>
#include <QLabel>

namespace ui {

// A label that shows a hand pointer, changes colour while the mouse is over it or pressed on
// it, and on every press asks the shell to open its caption. What the shell does with the
// request is left to the shell.
class TURLLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int Cursor READ Cursor WRITE setCursorNumber)
    Q_PROPERTY(bool Executable READ Executable WRITE setExecutable)
    Q_PROPERTY(bool HotTrack READ HotTrack WRITE setHotTrack)
    Q_PROPERTY(QColor HotColor READ HotColor WRITE setHotColor)
    Q_PROPERTY(QColor PushedColor READ PushedColor WRITE setPushedColor)

public:
    // The number under which the hand pointer is entered in the table of cursors.
    static constexpr int kHandPointCursor = 32761;

    explicit TURLLabel(QWidget* owner, ShellExecuteFunction shell = ShellExecuteA);

    int Cursor() const noexcept { return cursorNumber_; }
    void setCursorNumber(int number);

    bool Executable() const noexcept { return executable_; }
    void setExecutable(bool executable) noexcept { executable_ = executable; }

    bool HotTrack() const noexcept { return hotTrack_; }
    void setHotTrack(bool hotTrack);

    QColor HotColor() const { return hotColor_; }
    void setHotColor(const QColor& colour);

    QColor PushedColor() const { return pushedColor_; }
    void setPushedColor(const QColor& colour);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void mouseEntered();
    void mouseLeft();

    ShellExecuteFunction shell_;
    int cursorNumber_ = 0;
    bool executable_ = false;
    bool hotTrack_ = true;
    QColor hotColor_;
    QColor pushedColor_;
    QColor SavedColor{0, 0, 0};
    bool pointerInside_ = false;
};

} // namespace ui
