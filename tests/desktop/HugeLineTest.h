#pragma once

#include <QObject>

// A line of any size on show: the window copies to its widgets only what changed, shows a
// bounded beginning of a huge line with a mark that it is cut, and saves every byte of it.
class HugeLineTest : public QObject {
    Q_OBJECT
private slots:
    void tickThatChangesNothingTouchesNoWidget();
    void hugeLineShowsItsBeginningAndSavesWhole();
};
