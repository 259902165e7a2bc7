#include "SpeechCommands.h"

#include "ScreenTextDecoding.h"
#include "drill/Drill.h"
#include "drill/EnglishText.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>

namespace ui {
SpeechCommands::SpeechCommands(QWidget& window, QMenu& menu, const drill::Drill& drill,
                               SpeakerFactory makeSpeaker)
    : window_(window)
    , drill_(drill)
    , menu_(menu)
    , separator_(menu.addSeparator())
    , commands_(window, menu, std::move(makeSpeaker)) {
    separator_->setObjectName(QStringLiteral("YomiageSeparator"));
    connect(&commands_.readAloudItem(), &QAction::triggered, this, &SpeechCommands::Yomiage);
    connect(&commands_.readOnRevealItem(), &QAction::toggled, this,
            &SpeechCommands::readOnRevealToggled);
    connect(&commands_, &ReadAloudCommands::soundFailed, this,
            [this] { tellOnce(toldNoSound_, kNoSpeechSound); });
    connect(&commands_, &ReadAloudCommands::engineMissing, this, &SpeechCommands::sayWhatToInstall);
}

SpeechCommands::~SpeechCommands() = default;

SpeechCommands::CardOnShow SpeechCommands::cardOnShow() const {
    const drill::CardView& view = drill_.view();
    const std::string_view question = view.label6.bytes.view();
    const std::string_view answer = view.label9.bytes.view();
    return {drill_.state().Pos, drill_.state().CardNo, question.data(),
            question.size(),    answer.data(),         answer.size()};
}

void SpeechCommands::cardShown() {
    const CardOnShow card = cardOnShow();
    if (card != lastCard_) {
        lastCard_ = card;
        readSinceInView_ = false;
        commands_.stop();
    }
    if (!commands_.readsOnReveal())
        return;
    const std::optional<drill::EnglishOnShow> english =
        drill::englishOnShow(drill_.state(), drill_.view());
    if (!english || !english->revealed) {
        readSinceInView_ = false;
        return;
    }
    if (readSinceInView_)
        return;
    readSinceInView_ = true;
    speak(*english);
}

void SpeechCommands::readOnRevealToggled(bool on) {
    if (!on)
        return;
    // English already in view when the option is switched on waits for the next card or reveal.
    const std::optional<drill::EnglishOnShow> english =
        drill::englishOnShow(drill_.state(), drill_.view());
    readSinceInView_ = english && english->revealed;
}

void SpeechCommands::Yomiage() {
    const std::optional<drill::EnglishOnShow> english =
        drill::englishOnShow(drill_.state(), drill_.view());
    if (english)
        speak(*english);
    else
        commands_.stop();
}

void SpeechCommands::speak(const drill::EnglishOnShow& english) {
    commands_.say(screenString(english.text));
}

void SpeechCommands::sayWhatToInstall() {
    const QString hint = QString::fromUtf8(kNoSpeechEngine);
    for (QAction* item : commands_.items())
        item->setToolTip(hint);
    // Menus show only the tips their items were given, so the designed items stay without one.
    menu_.setToolTipsVisible(true);
    tellOnce(toldNoEngine_, kNoSpeechEngine);
}

void SpeechCommands::tellOnce(bool& told, const char* message) {
    if (told)
        return;
    told = true;
    // Not modal: it may come up in the middle of an auto-advance, which goes on behind it.
    auto* box = new QMessageBox(QMessageBox::Information, QString::fromUtf8("読み上げ"),
                                QString::fromUtf8(message), QMessageBox::Ok, &window_);
    box->setObjectName(QStringLiteral("YomiageMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

} // namespace ui
