#pragma once

#include "review/ReviewView.h"
#include "ui/common/Speaker.h"

#include <QObject>
#include <cstdint>
#include <memory>

class QAction;
class QMenu;
class QStatusBar;
class QWidget;

namespace ui {

// The drill's read-aloud commands, with its captions and keys, in the review window's menu:
// read the English side of the card in view, stop, read English whenever it comes into view, and
// the rate of speech. The presenter says which text is English and whether it is in view; this
// decodes it and hands it to a speaker, made on first use.
class ReviewSpeech : public QObject {
    Q_OBJECT
public:
    ReviewSpeech(QWidget& window, QMenu& menu, QStatusBar& statusBar, SpeakerFactory makeSpeaker);
    ~ReviewSpeech() override;

    // To be called after every change of the view: a new card silences what was being read, and
    // with the option on, English that has just come into view is read.
    void shown(const review::ReviewView& view);

    void readAloud();
    void stopReading();

private:
    void speak(const core::Text& english);
    SpeechRate rate() const;
    Speaker* speaker();
    void disableForWantOfEngine();

    QWidget& window_;
    QStatusBar& statusBar_;
    SpeakerFactory makeSpeaker_;
    std::unique_ptr<Speaker> speaker_;
    bool speakerMade_ = false;

    core::Text english_;
    core::TextEncoding encoding_ = core::TextEncoding::ShiftJis;
    std::uint64_t cardSerial_ = 0;

    QAction* readAloud_ = nullptr;
    QAction* stopReading_ = nullptr;
    QAction* readOnReveal_ = nullptr;
    QMenu* rateMenu_ = nullptr;
    QAction* slower_ = nullptr;
    QAction* faster_ = nullptr;
};

} // namespace ui
