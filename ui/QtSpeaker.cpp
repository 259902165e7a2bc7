/*
 * Speaks text through a speech engine that may fail and be replaced. load tries the names in order
 * and keeps the first engine that startEngine returns. The constructor and say both pass a new
 * engine to adopt, which makes it a child of the speaker and listens to its state. On an error
 * engineStateChanged lets the engine go and leaves engine_ null until the next say starts another,
 * so engine_ is checked before use.
 */
#include "QtSpeaker.h"

#include <QLocale>

namespace ui {
namespace {

// Qt's rates run from -1.0 to 1.0 with 0.0 as normal, so Slower and Faster each go half way.
double engineRate(SpeechRate rate) {
    switch (rate) {
    case SpeechRate::Slower:
        return -0.5;
    case SpeechRate::Faster:
        return 0.5;
    case SpeechRate::Normal:
        break;
    }
    return 0.0;
}

// Chooses an English voice; false when the engine has none.
bool speakEnglish(QTextToSpeech& engine) {
    if (engine.locale().language() == QLocale::English)
        return true;
    for (const QLocale& locale : engine.availableLocales()) {
        if (locale.language() == QLocale::English) {
            engine.setLocale(locale);
            return true;
        }
    }
    return false;
}

QTextToSpeech* startEngine(const QString& name) {
    if (!QTextToSpeech::availableEngines().contains(name))
        return nullptr;
    // The engine has no parent yet: it is deleted here on failure, or the caller must adopt it.
    auto* engine = new QTextToSpeech(name);
    // The desktop's service without its daemon reports the error at once.
    if (engine->state() == QTextToSpeech::Error || !speakEnglish(*engine)) {
        delete engine;
        return nullptr;
    }
    return engine;
}

} // namespace

QStringList QtSpeaker::preferredEngines() {
    return {QStringLiteral("speechd"), QStringLiteral("flite")};
}

std::unique_ptr<QtSpeaker> QtSpeaker::load(const QStringList& engines) {
    for (const QString& name : engines) {
        if (QTextToSpeech* engine = startEngine(name))
            return std::unique_ptr<QtSpeaker>(new QtSpeaker(engine, name));
    }
    return nullptr;
}

SpeakerFactory QtSpeaker::factory() {
    return []() -> std::unique_ptr<Speaker> { return load(); };
}

QtSpeaker::QtSpeaker(QTextToSpeech* engine, QString engineName)
    : engineName_(std::move(engineName)) {
    adopt(engine);
}

void QtSpeaker::adopt(QTextToSpeech* engine) {
    engine_ = engine;
    engine_->setParent(this);
    connect(engine_, &QTextToSpeech::stateChanged, this, &QtSpeaker::engineStateChanged);
}

QTextToSpeech::State QtSpeaker::state() const {
    return engine_ != nullptr ? engine_->state() : QTextToSpeech::Error;
}

void QtSpeaker::say(const QString& text, SpeechRate rate) {
    if (engine_ == nullptr) {
        // Only the name that load settled on is tried again, not the rest of its list.
        QTextToSpeech* engine = startEngine(engineName_);
        if (engine == nullptr) {
            emit failed();
            return;
        }
        adopt(engine);
    }
    engine_->stop();
    engine_->setRate(engineRate(rate));
    engine_->say(text);
}

void QtSpeaker::stop() {
    if (engine_ != nullptr)
        engine_->stop();
}

void QtSpeaker::engineStateChanged(QTextToSpeech::State state) {
    if (state == QTextToSpeech::Error) {
        // The engine is inside its own signal here, so it goes once the signal has returned.
        engine_->disconnect(this);
        engine_->deleteLater();
        // Cleared before the signals go out, so a slot that calls say at once starts a new engine
        // instead of using the failed one.
        engine_ = nullptr;
        emit stateChanged(state);
        emit failed();
        return;
    }
    emit stateChanged(state);
}

} // namespace ui
