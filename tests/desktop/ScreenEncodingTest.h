#pragma once

#include <QObject>

// The screen reads a deck or user file as UTF-8 when its bytes are valid UTF-8 holding some
// non-ASCII text, and as Shift-JIS otherwise; the bytes themselves never change.
class ScreenEncodingTest : public QObject {
    Q_OBJECT
private slots:
    void deckShowsInItsOwnEncoding_data();
    void deckShowsInItsOwnEncoding();
    void userFileShowsInItsOwnEncoding_data();
    void userFileShowsInItsOwnEncoding();
    void utf8DeckSavesBackByteForByte();
};
