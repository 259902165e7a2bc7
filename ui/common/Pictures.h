#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace ui {

// The program's own drawings: its icon, the pictures of the bitmap buttons and the hand pointer.
// Where they are shown is left to the windows.

// 32 x 32, the same picture in the window's corner and in the about box.
QPixmap programIcon();

enum class ButtonPicture { Hozon, Yomikomi, Sakujo, Close };

// A button's picture for its enabled and its disabled state. Each drawing holds the two side by
// side, enabled on the left, as button pictures are traditionally stored.
QIcon buttonIcon(ButtonPicture picture);

// The size a button shows its picture at.
QSize buttonIconSize(ButtonPicture picture);

// The hand with the index finger up; its hot spot is the fingertip.
QCursor handPointCursor();

} // namespace ui
