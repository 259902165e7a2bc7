#pragma once

#include "Speaker.h"

#include <QStringList>
#include <QTextToSpeech>

namespace ui {

// A speaker on Qt's text-to-speech engines, in order of preference: the desktop's speech service
// first, then Flite, which needs no service and brings English voices of its own. An engine is
// taken only when it starts and offers English. An engine that failed is loaded afresh for the
// next text, since a failed one stays silent for good.
class QtSpeaker : public Speaker {
    Q_OBJECT
public:
    static QStringList preferredEngines();
    // None when no engine of the list works.
    static std::unique_ptr<QtSpeaker> load(const QStringList& engines = preferredEngines());
    // Loads the preferred engines when called.
    static SpeakerFactory factory();

    void say(const QString& text, SpeechRate rate) override;
    void stop() override;

    QString engineName() const { return engineName_; }
    QTextToSpeech::State state() const;

signals:
    void stateChanged(QTextToSpeech::State state);

private:
    explicit QtSpeaker(QTextToSpeech* engine, QString engineName);
    void adopt(QTextToSpeech* engine);
    void engineStateChanged(QTextToSpeech::State state);

    QTextToSpeech* engine_ = nullptr;
    QString engineName_;
};

} // namespace ui
