#pragma once

#include <QObject>

// What a screen reader gets through Qt's accessibility interface: the card's texts as the
// names of the boxes, a description that tells each box and counter apart, and a way from the
// keyboard to every command.
class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void mainWindowIsReadAsAnApplicationWindow();
    void boxesAreReadAsTheCardShows();
    void nextCardIsReadAfterNext();
    void boxesAndCountersAreToldApart();
    void buttonsAreToldApart();
    void everyCommandHasAKeyboardPath_data();
    void everyCommandHasAKeyboardPath();
    void menusWithoutMnemonicsAreReachedWithArrowKeys();
    void controlsAreReadByWhatTheyDo();
    void periodBoxIsReachedWithAltT();
};
