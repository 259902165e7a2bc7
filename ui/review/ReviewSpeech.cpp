#include "ReviewSpeech.h"

#include "drill/EnglishText.h"

#include <QAction>
#include <QStatusBar>

namespace ui {

ReviewSpeech::ReviewSpeech(QWidget& window, QMenu& menu, QStatusBar& statusBar,
                           SpeakerFactory makeSpeaker)
    : statusBar_(statusBar)
    , commands_(window, menu, std::move(makeSpeaker)) {
    connect(&commands_.readAloudItem(), &QAction::triggered, this, &ReviewSpeech::readAloud);
    connect(&commands_, &ReadAloudCommands::soundFailed, this,
            [this] { statusBar_.showMessage(QString::fromUtf8(kNoSpeechSound)); });
    connect(&commands_, &ReadAloudCommands::engineMissing, this,
            [this] { statusBar_.showMessage(QString::fromUtf8(kNoSpeechEngine)); });
}

ReviewSpeech::~ReviewSpeech() = default;

void ReviewSpeech::shown(const review::ReviewView& view) {
    const bool newCard = view.cardSerial != cardSerial_;
    const bool cameIntoView = !view.englishInView.empty() && (newCard || english_.empty());
    cardSerial_ = view.cardSerial;
    english_ = view.englishInView;
    encoding_ = view.encoding;
    if (newCard)
        commands_.stop();
    if (cameIntoView && commands_.readsOnReveal())
        speak(english_);
}

void ReviewSpeech::readAloud() {
    if (!english_.empty())
        speak(english_);
    else
        commands_.stop();
}

void ReviewSpeech::speak(const core::Text& english) {
    commands_.say(QString::fromStdString(
        core::decodeToUtf8(drill::spokenPart(english.view(), encoding_), encoding_)));
}

} // namespace ui
