#pragma once

#include "ui/common/Speaker.h"

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace drill {
class Drill;
struct EnglishOnShow;
} // namespace drill

namespace ui {

// The read-aloud commands at the end of the drill menu: read the English side of the card on
// show, stop reading, read English whenever it comes into view, and the rate of speech. The
// drill says which text is English; this decodes it and hands it to a speaker, made on first
// use so that nothing of speech is loaded at start-up. Where no speech engine works, the
// commands are disabled and say what to install.
class SpeechCommands : public QObject {
    Q_OBJECT
public:
    SpeechCommands(QWidget& window, QMenu& menu, const drill::Drill& drill,
                   SpeakerFactory makeSpeaker);
    ~SpeechCommands() override;

    // To be called whenever the window has shown what a command or tick did: a new card
    // silences what was being read, and with the option on, English that has just come into
    // view is read.
    void cardShown();

    void Yomiage();       // read the English of the card on show
    void YomiageTeishi(); // stop reading

private:
    // The card on show, told apart by where it stands and by the very lines its boxes hold.
    struct CardOnShow {
        std::int32_t pos = 0;
        std::int32_t cardNo = 0;
        const char* question = nullptr;
        std::size_t questionSize = 0;
        const char* answer = nullptr;
        std::size_t answerSize = 0;

        bool operator==(const CardOnShow&) const = default;
    };

    void createActions(QMenu& menu);
    CardOnShow cardOnShow() const;
    void speak(const drill::EnglishOnShow& english);
    SpeechRate rate() const;
    void readOnRevealToggled(bool on);
    Speaker* speaker();
    void disableForWantOfEngine();
    void tellOnce(bool& told, const char* message);

    QWidget& window_;
    const drill::Drill& drill_;
    SpeakerFactory makeSpeaker_;
    std::unique_ptr<Speaker> speaker_;
    bool speakerMade_ = false;
    bool toldNoEngine_ = false;
    bool toldNoSound_ = false;

    CardOnShow lastCard_;
    // Whether the English now in view was read since it came into view.
    bool readSinceInView_ = false;

    QMenu* menu_ = nullptr;
    QAction* separator_ = nullptr;
    QAction* readAloud_ = nullptr;
    QAction* stopReading_ = nullptr;
    QAction* readOnReveal_ = nullptr;
    QMenu* rateMenu_ = nullptr;
    QActionGroup* rates_ = nullptr;
    QAction* slower_ = nullptr;
    QAction* normal_ = nullptr;
    QAction* faster_ = nullptr;
};

} // namespace ui
