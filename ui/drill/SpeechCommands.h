#pragma once

#include "ui/common/ReadAloudCommands.h"

#include <QObject>
#include <cstddef>
#include <cstdint>

class QAction;
class QMenu;
class QWidget;

namespace drill {
class Drill;
struct EnglishOnShow;
} // namespace drill

namespace ui {

// The read-aloud commands at the end of the drill menu: read the English side of the card on
// show, stop reading, read English whenever it comes into view, and the rate of speech. The
// drill says which text is English; this decodes it and has it read. Where no speech engine
// works, the commands are disabled and say what to install.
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

    void Yomiage(); // read the English of the card on show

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

    CardOnShow cardOnShow() const;
    void speak(const drill::EnglishOnShow& english);
    void readOnRevealToggled(bool on);
    void sayWhatToInstall();
    void tellOnce(bool& told, const char* message);

    QWidget& window_;
    const drill::Drill& drill_;
    QMenu& menu_;
    // Made before the items, so that it stands above them.
    QAction* separator_ = nullptr;
    ReadAloudCommands commands_;
    bool toldNoEngine_ = false;
    bool toldNoSound_ = false;

    CardOnShow lastCard_;
    // Whether the English now in view was read since it came into view.
    bool readSinceInView_ = false;
};

} // namespace ui
