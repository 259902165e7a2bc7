#pragma once

#include "review/ReviewView.h"
#include "ui/common/ReadAloudCommands.h"

#include <QObject>
#include <cstdint>

class QMenu;
class QStatusBar;
class QWidget;

namespace ui {

// The drill's read-aloud commands, with its captions and keys, in the review window's menu:
// read the English side of the card in view, stop, read English whenever it comes into view, and
// the rate of speech. The presenter says which text is English and whether it is in view; this
// decodes it and has it read.
class ReviewSpeech : public QObject {
    Q_OBJECT
public:
    ReviewSpeech(QWidget& window, QMenu& menu, QStatusBar& statusBar, SpeakerFactory makeSpeaker);
    ~ReviewSpeech() override;

    // To be called after every change of the view: a new card silences what was being read, and
    // with the option on, English that has just come into view is read.
    void shown(const review::ReviewView& view);

    void readAloud();

private:
    void speak(const core::Text& english);

    QStatusBar& statusBar_;
    ReadAloudCommands commands_;

    core::Text english_;
    core::TextEncoding encoding_ = core::TextEncoding::ShiftJis;
    std::uint64_t cardSerial_ = 0;
};

} // namespace ui
