#pragma once

#include <QObject>

// The menu's icon and the window's icon are one picture: the installed 32 x 32 icon is the
// program's own, pixel for pixel, and the other sizes are that picture at their size.
class ProgramIconTest : public QObject {
    Q_OBJECT
private slots:
    void themeIconIsTheProgramIcon();
    void everySizeIsThePicture_data();
    void everySizeIsThePicture();
};
