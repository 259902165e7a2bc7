#include "ProcessSpeaker.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <utility>

namespace ui {
namespace {

// The reader's exit statuses.
constexpr int kNoEngine = 3;
constexpr int kNoSound = 4;

// On the engines' scale from -1 to 1: clearly slower for learners starting out, clearly faster
// for the practised, and neither so far that words blur or drag.
double engineRate(SpeechRate rate) {
    switch (rate) {
    case SpeechRate::Slower:
        return -0.3;
    case SpeechRate::Faster:
        return 0.5;
    case SpeechRate::Normal:
        break;
    }
    return 0.0;
}

} // namespace

QString ProcessSpeaker::installedReader() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {programFolder + QStringLiteral("/pelnaro-speak"),
          programFolder + QStringLiteral("/../libexec/pelnaro/pelnaro-speak")}) {
        const QFileInfo reader(candidate);
        if (reader.isFile() && reader.isExecutable())
            return reader.canonicalFilePath();
    }
    return {};
}

SpeakerFactory ProcessSpeaker::factory() {
    return []() -> std::unique_ptr<Speaker> {
        const QString reader = installedReader();
        if (reader.isEmpty())
            return nullptr;
        return std::make_unique<ProcessSpeaker>(reader);
    };
}

ProcessSpeaker::ProcessSpeaker(QString reader, QStringList engines)
    : reader_(std::move(reader))
    , engines_(std::move(engines)) {}

ProcessSpeaker::~ProcessSpeaker() {
    // The readers are ended as their QProcess objects go; their ends are no news any more.
    for (QProcess* reader : findChildren<QProcess*>())
        reader->disconnect(this);
}

void ProcessSpeaker::say(const QString& text, SpeechRate rate) {
    stop();
    QStringList arguments{QStringLiteral("--rate"), QString::number(engineRate(rate))};
    for (const QString& engine : engines_)
        arguments << QStringLiteral("--engine") << engine;

    auto* reader = new QProcess(this);
    reader->setProgram(reader_);
    reader->setArguments(arguments);
    reader->setProcessChannelMode(QProcess::SeparateChannels);
    reader->setStandardErrorFile(QProcess::nullDevice());
    connect(reader, &QProcess::readyReadStandardOutput, this,
            [this, reader] { readerOutput(*reader); });
    connect(reader, &QProcess::finished, this,
            [this, reader](int exitCode, QProcess::ExitStatus exitStatus) {
                readerFinished(reader, exitCode, exitStatus);
            });
    connect(reader, &QProcess::errorOccurred, this, [this, reader](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        if (reader == reading_)
            reading_ = nullptr;
        reader->deleteLater();
        emit unavailable();
    });
    reading_ = reader;
    reader->start();
    // Written once the reader runs; the end of the input tells it the text is complete.
    reader->write(text.toUtf8());
    reader->closeWriteChannel();
}

void ProcessSpeaker::stop() {
    QProcess* reader = std::exchange(reading_, nullptr);
    if (reader == nullptr)
        return;
    reader->disconnect(this);
    if (reader->state() == QProcess::NotRunning) {
        reader->deleteLater();
        return;
    }
    connect(reader, &QProcess::finished, reader, &QObject::deleteLater);
    reader->kill();
}

void ProcessSpeaker::readerOutput(QProcess& reader) {
    while (reader.canReadLine()) {
        if (reader.readLine().trimmed() == "speaking")
            emit speaking();
    }
}

void ProcessSpeaker::readerFinished(QProcess* reader, int exitCode,
                                    QProcess::ExitStatus exitStatus) {
    if (reader == reading_)
        reading_ = nullptr;
    reader->deleteLater();
    const int status = exitStatus == QProcess::NormalExit ? exitCode : -1;
    if (status == kNoEngine)
        emit unavailable();
    else if (status != 0)
        emit failed();
}

} // namespace ui
