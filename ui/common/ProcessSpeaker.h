#pragma once

#include "Speaker.h"

#include <QProcess>
#include <QStringList>

namespace ui {

// A speaker that runs the reader program, pelnaro-speak, for every text: the engine loads and
// speaks in that process, and a stop ends it. Nothing of a speech engine ever runs in the
// program itself, so a faulty engine can neither stall the window nor take the deck with it.
class ProcessSpeaker : public Speaker {
    Q_OBJECT
public:
    // The reader beside the program, or in libexec/pelnaro beside its bin folder; empty when
    // neither is there.
    static QString installedReader();
    // A speaker on the installed reader, or none without one.
    static SpeakerFactory factory();

    // Engines in the order to try; the reader's own preference when none are given.
    explicit ProcessSpeaker(QString reader, QStringList engines = {});
    ~ProcessSpeaker() override;

    void say(const QString& text, SpeechRate rate) override;
    void stop() override;

signals:
    // The reader's sound has started.
    void speaking();

private:
    void readerOutput(QProcess& reader);
    void readerFinished(QProcess* reader, int exitCode, QProcess::ExitStatus exitStatus);

    QString reader_;
    QStringList engines_;
    QProcess* reading_ = nullptr;
};

} // namespace ui
