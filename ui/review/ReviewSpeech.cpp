#include "ReviewSpeech.h"

#include "drill/EnglishText.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QStatusBar>

namespace ui {
namespace {

constexpr const char* kNoEngine =
    "読み上げには音声エンジンが必要です。qt6-speech-flite-plugin（オフラインで使える英語の音声）"
    "をインストールしてください。";
constexpr const char* kNoSound =
    "読み上げの音声を出力できませんでした。サウンドの設定を確かめてください。";

// Control characters and bytes that did not decode become blanks, so an engine never sees them.
QString spokenString(std::string_view english, core::TextEncoding encoding) {
    QString text =
        QString::fromStdString(core::decodeToUtf8(drill::spokenPart(english, encoding), encoding));
    for (QChar& character : text) {
        if (!character.isPrint() || character == QChar::ReplacementCharacter)
            character = u' ';
    }
    return text.simplified();
}

} // namespace

ReviewSpeech::ReviewSpeech(QWidget& window, QMenu& menu, QStatusBar& statusBar,
                           SpeakerFactory makeSpeaker)
    : window_(window)
    , statusBar_(statusBar)
    , makeSpeaker_(std::move(makeSpeaker)) {
    const auto action = [this](const char* name, const char* caption) {
        auto* item = new QAction(QString::fromUtf8(caption), &window_);
        item->setObjectName(QString::fromUtf8(name));
        return item;
    };
    readAloud_ = action("Yomiage", "読み上げ");
    readAloud_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    stopReading_ = action("YomiageTeishi", "読み上げ停止");
    stopReading_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    readOnReveal_ = action("HyoujiYomiage", "表示のたびに読み上げ");
    readOnReveal_->setCheckable(true);
    menu.addActions({readAloud_, stopReading_, readOnReveal_});

    rateMenu_ = menu.addMenu(QString::fromUtf8("読み上げの速さ"));
    rateMenu_->setObjectName(QStringLiteral("YomiageSokudo"));
    auto* rates = new QActionGroup(&window_);
    slower_ = action("Yukkuri", "ゆっくり");
    QAction* normal = action("Futsuu", "ふつう");
    faster_ = action("Hayaku", "速く");
    for (QAction* item : {slower_, normal, faster_}) {
        item->setCheckable(true);
        rates->addAction(item);
        rateMenu_->addAction(item);
    }
    // Learners start slow, as in the drill.
    slower_->setChecked(true);

    connect(readAloud_, &QAction::triggered, this, &ReviewSpeech::readAloud);
    connect(stopReading_, &QAction::triggered, this, &ReviewSpeech::stopReading);
}

ReviewSpeech::~ReviewSpeech() = default;

void ReviewSpeech::shown(const review::ReviewView& view) {
    const bool newCard = view.cardSerial != cardSerial_;
    const bool cameIntoView = !view.englishInView.empty() && (newCard || english_.empty());
    cardSerial_ = view.cardSerial;
    english_ = view.englishInView;
    encoding_ = view.encoding;
    if (newCard && speaker_)
        speaker_->stop();
    if (cameIntoView && readOnReveal_->isChecked() && readOnReveal_->isEnabled())
        speak(english_);
}

void ReviewSpeech::readAloud() {
    if (!english_.empty())
        speak(english_);
    else if (speaker_)
        speaker_->stop();
}

void ReviewSpeech::stopReading() {
    if (speaker_)
        speaker_->stop();
}

void ReviewSpeech::speak(const core::Text& english) {
    const QString text = spokenString(english.view(), encoding_);
    if (text.isEmpty())
        return;
    if (Speaker* reader = speaker())
        reader->say(text, rate());
}

SpeechRate ReviewSpeech::rate() const {
    if (slower_->isChecked())
        return SpeechRate::Slower;
    if (faster_->isChecked())
        return SpeechRate::Faster;
    return SpeechRate::Normal;
}

Speaker* ReviewSpeech::speaker() {
    if (speakerMade_)
        return speaker_.get();
    speakerMade_ = true;
    speaker_ = makeSpeaker_();
    if (!speaker_) {
        disableForWantOfEngine();
        return nullptr;
    }
    connect(speaker_.get(), &Speaker::failed, this,
            [this] { statusBar_.showMessage(QString::fromUtf8(kNoSound)); });
    connect(speaker_.get(), &Speaker::unavailable, this, &ReviewSpeech::disableForWantOfEngine);
    return speaker_.get();
}

void ReviewSpeech::disableForWantOfEngine() {
    for (QAction* item : {readAloud_, stopReading_, readOnReveal_, rateMenu_->menuAction()})
        item->setEnabled(false);
    statusBar_.showMessage(QString::fromUtf8(kNoEngine));
}

} // namespace ui
