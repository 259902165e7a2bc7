#include "SpeechCommands.h"

#include "ScreenTextDecoding.h"
#include "drill/Drill.h"
#include "drill/EnglishText.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMessageBox>

namespace ui {
namespace {

constexpr const char* kInstallHint =
    "読み上げには音声エンジンが必要です。qt6-speech-flite-plugin（オフラインで使える英語の音声）"
    "をインストールしてください。デスクトップの音声サービスで読み上げるには "
    "qt6-speech-speechd-plugin と speech-dispatcher をインストールします。";
constexpr const char* kNoSoundMessage =
    "読み上げの音声を出力できませんでした。サウンドの設定を確かめてください。";

// The text as the engine gets it: control characters and bytes that were not valid in the
// deck's encoding become blanks, so an engine never sees them.
QString spokenString(const drill::ScreenText& text) {
    QString decoded = screenString(text);
    for (QChar& character : decoded) {
        if (!character.isPrint() || character == QChar::ReplacementCharacter)
            character = u' ';
    }
    return decoded.simplified();
}

} // namespace

SpeechCommands::SpeechCommands(QWidget& window, QMenu& menu, const drill::Drill& drill,
                               SpeakerFactory makeSpeaker)
    : window_(window)
    , drill_(drill)
    , makeSpeaker_(std::move(makeSpeaker)) {
    createActions(menu);
}

SpeechCommands::~SpeechCommands() = default;

void SpeechCommands::createActions(QMenu& menu) {
    menu_ = &menu;
    // The items belong to the window, as its designed ones do.
    const auto action = [this](const char* name, const char* caption) {
        auto* item = new QAction(QString::fromUtf8(caption), &window_);
        item->setObjectName(QString::fromUtf8(name));
        return item;
    };
    separator_ = menu.addSeparator();
    separator_->setObjectName(QStringLiteral("YomiageSeparator"));
    readAloud_ = action("Yomiage", "読み上げ");
    readAloud_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    stopReading_ = action("YomiageTeishi", "読み上げ停止");
    stopReading_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    readOnReveal_ = action("HyoujiYomiage", "表示のたびに読み上げ");
    readOnReveal_->setCheckable(true);
    menu.addActions({readAloud_, stopReading_, readOnReveal_});

    rateMenu_ = menu.addMenu(QString::fromUtf8("読み上げの速さ"));
    rateMenu_->setObjectName(QStringLiteral("YomiageSokudo"));
    rates_ = new QActionGroup(&window_);
    slower_ = action("Yukkuri", "ゆっくり");
    normal_ = action("Futsuu", "ふつう");
    faster_ = action("Hayaku", "速く");
    for (QAction* item : {slower_, normal_, faster_}) {
        item->setCheckable(true);
        rates_->addAction(item);
        rateMenu_->addAction(item);
    }
    // Learners start slow.
    slower_->setChecked(true);

    connect(readAloud_, &QAction::triggered, this, &SpeechCommands::Yomiage);
    connect(stopReading_, &QAction::triggered, this, &SpeechCommands::YomiageTeishi);
    connect(readOnReveal_, &QAction::toggled, this, &SpeechCommands::readOnRevealToggled);
}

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
        if (speaker_)
            speaker_->stop();
    }
    if (!readOnReveal_->isChecked() || !readOnReveal_->isEnabled())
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
    if (english) {
        speak(*english);
    } else if (speaker_) {
        speaker_->stop();
    }
}

void SpeechCommands::YomiageTeishi() {
    if (speaker_)
        speaker_->stop();
}

void SpeechCommands::speak(const drill::EnglishOnShow& english) {
    const QString text = spokenString(english.text);
    if (text.isEmpty())
        return;
    if (Speaker* reader = speaker())
        reader->say(text, rate());
}

SpeechRate SpeechCommands::rate() const {
    if (slower_->isChecked())
        return SpeechRate::Slower;
    if (faster_->isChecked())
        return SpeechRate::Faster;
    return SpeechRate::Normal;
}

Speaker* SpeechCommands::speaker() {
    if (speakerMade_)
        return speaker_.get();
    speakerMade_ = true;
    speaker_ = makeSpeaker_();
    if (!speaker_) {
        disableForWantOfEngine();
        return nullptr;
    }
    connect(speaker_.get(), &Speaker::failed, this,
            [this] { tellOnce(toldNoSound_, kNoSoundMessage); });
    connect(speaker_.get(), &Speaker::unavailable, this, &SpeechCommands::disableForWantOfEngine);
    return speaker_.get();
}

void SpeechCommands::disableForWantOfEngine() {
    const QString hint = QString::fromUtf8(kInstallHint);
    for (QAction* item : {readAloud_, stopReading_, readOnReveal_, rateMenu_->menuAction()}) {
        item->setEnabled(false);
        item->setToolTip(hint);
    }
    // Menus show only the tips their items were given, so the designed items stay without one.
    menu_->setToolTipsVisible(true);
    tellOnce(toldNoEngine_, kInstallHint);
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
