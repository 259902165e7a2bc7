#pragma once

#include <QCursor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

namespace ui {

// Our stand-ins, built on Qt, for the few Windows calls the program's design makes. Each takes
// the arguments the design passes and gives back what the design expects of it; nothing more of
// the Windows API is imitated.

inline constexpr int SW_SHOW = 5;

// A modal message box without an icon: the button set comes from the type (MB_RETRYCANCEL or
// MB_YESNOCANCEL, the only two the drill asks with; the first button the default), and the
// answer is the code of the button pressed. Closing the box counts as Cancel where there is one.
// The text shows as plain text.
int MessageBoxA(QWidget* owner, const QString& text, const QString& caption, unsigned type);

// Asks the desktop to open a web address or a file. Only the operation "OPEN" is known; the
// parameters, the folder and the show command mean nothing here. True when the desktop took
// the request.
bool ShellExecuteA(QWidget* owner, const char* operation, const QString& file,
                   const QString& parameters, const QString& directory, int showCommand);

// The same call, as a window receives it, so that tests can see the request instead.
using ShellExecuteFunction =
    std::function<bool(QWidget*, const char*, const QString&, const QString&, const QString&, int)>;

// A cursor from the program's own pictures; "HANDPOINT" is the only one there is.
QCursor LoadCursorA(const char* resourceName);

// The mouse pointer's position on the screen.
QPoint GetCursorPos();

// Whether the point lies in the rectangle.
bool PtInRect(const QRect& rect, const QPoint& point);

} // namespace ui
