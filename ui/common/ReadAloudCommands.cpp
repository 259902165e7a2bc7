#include "ReadAloudCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QVariant>
#include <tuple>

namespace ui {

ReadAloudCommands::ReadAloudCommands(QWidget& window, QMenu& menu, SpeakerFactory makeSpeaker)
    : makeSpeaker_(std::move(makeSpeaker)) {
    // The items belong to the window, as its designed ones do.
    const auto action = [&window](const char* name, const char* caption) {
        auto* item = new QAction(QString::fromUtf8(caption), &window);
        item->setObjectName(QString::fromUtf8(name));
        return item;
    };
    readAloud_ = action("Yomiage", "読み上げ");
    readAloud_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    QAction* stopReading = action("YomiageTeishi", "読み上げ停止");
    stopReading->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    readOnReveal_ = action("HyoujiYomiage", "表示のたびに読み上げ");
    readOnReveal_->setCheckable(true);
    menu.addActions({readAloud_, stopReading, readOnReveal_});

    QMenu* rateMenu = menu.addMenu(QString::fromUtf8("読み上げの速さ"));
    rateMenu->setObjectName(QStringLiteral("YomiageSokudo"));
    rates_ = new QActionGroup(&window);
    for (const auto& [name, caption, rate] : {std::tuple{"Yukkuri", "ゆっくり", SpeechRate::Slower},
                                              std::tuple{"Futsuu", "ふつう", SpeechRate::Normal},
                                              std::tuple{"Hayaku", "速く", SpeechRate::Faster}}) {
        QAction* item = action(name, caption);
        item->setCheckable(true);
        item->setData(QVariant::fromValue(rate));
        rates_->addAction(item);
        rateMenu->addAction(item);
    }
    // Learners start slow.
    rates_->actions().constFirst()->setChecked(true);

    items_ = {readAloud_, stopReading, readOnReveal_, rateMenu->menuAction()};
    connect(stopReading, &QAction::triggered, this, &ReadAloudCommands::stop);
}

ReadAloudCommands::~ReadAloudCommands() = default;

bool ReadAloudCommands::readsOnReveal() const {
    return readOnReveal_->isChecked() && readOnReveal_->isEnabled();
}

void ReadAloudCommands::say(const QString& decoded) {
    QString text = decoded;
    for (QChar& character : text) {
        if (!character.isPrint() || character == QChar::ReplacementCharacter)
            character = u' ';
    }
    text = text.simplified();
    if (text.isEmpty())
        return;
    if (Speaker* reader = speaker())
        reader->say(text, rate());
}

void ReadAloudCommands::stop() {
    if (speaker_)
        speaker_->stop();
}

SpeechRate ReadAloudCommands::rate() const {
    const QAction* checked = rates_->checkedAction();
    return checked ? checked->data().value<SpeechRate>() : SpeechRate::Normal;
}

Speaker* ReadAloudCommands::speaker() {
    if (speakerMade_)
        return speaker_.get();
    speakerMade_ = true;
    speaker_ = makeSpeaker_();
    if (!speaker_) {
        disableForWantOfEngine();
        return nullptr;
    }
    connect(speaker_.get(), &Speaker::failed, this, &ReadAloudCommands::soundFailed);
    connect(speaker_.get(), &Speaker::unavailable, this,
            &ReadAloudCommands::disableForWantOfEngine);
    return speaker_.get();
}

void ReadAloudCommands::disableForWantOfEngine() {
    for (QAction* item : items_)
        item->setEnabled(false);
    emit engineMissing();
}

} // namespace ui
