// Speech through the reader program and the real Flite engine, to the null sink that
// with_null_sink.sh starts.
#include "TestRegistry.h"
#include "ui/common/ProcessSpeaker.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTextToSpeech>
#include <QtTest>

class ReaderSpeechTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void fallsBackToFliteAndReadsToTheEnd();
    void stopEndsTheReadingAndTheNextOneReads();
    void noWorkingEngineIsReportedAsSuch();
};

namespace {

const QString kFlite = QStringLiteral("flite");

// The reader process of the last text given to the speaker, which runs it as a child.
QProcess& newestReading(ui::ProcessSpeaker& speaker) {
    return *speaker.findChildren<QProcess*>(Qt::FindDirectChildrenOnly).last();
}

// The reader's exit status, -1 where it crashed or was killed.
int statusOf(const QSignalSpy& finished) {
    const QList<QVariant>& arguments = finished.first();
    return arguments.at(1).value<QProcess::ExitStatus>() == QProcess::NormalExit
               ? arguments.at(0).toInt()
               : -1;
}

std::unique_ptr<ui::ProcessSpeaker> reader(const QStringList& engines) {
    return std::make_unique<ui::ProcessSpeaker>(QStringLiteral(PELNARO_SPEAK_READER), engines);
}

} // namespace

void ReaderSpeechTest::init() {
    if (!QTextToSpeech::availableEngines().contains(kFlite))
        QSKIP("Qt's Flite speech plugin is not installed (Debian: qt6-speech-flite-plugin)");
}

void ReaderSpeechTest::fallsBackToFliteAndReadsToTheEnd() {
    auto speaker = reader({QStringLiteral("no-such-engine"), kFlite});
    QSignalSpy speaking(speaker.get(), &ui::ProcessSpeaker::speaking);
    speaker->say(QStringLiteral("This is a test. It has two sentences."), ui::SpeechRate::Slower);
    QSignalSpy ended(&newestReading(*speaker), &QProcess::finished);
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
    if (statusOf(ended) == 4)
        QSKIP("the sound could not be played; run under tests/ui/with_null_sink.sh");
    QCOMPARE(statusOf(ended), 0);
    QCOMPARE(speaking.size(), 1);
}

void ReaderSpeechTest::stopEndsTheReadingAndTheNextOneReads() {
    auto speaker = reader({kFlite});
    QSignalSpy speaking(speaker.get(), &ui::ProcessSpeaker::speaking);
    QSignalSpy failed(speaker.get(), &ui::Speaker::failed);
    speaker->say(QStringLiteral("This sentence is long enough to be cut short. ").repeated(10),
                 ui::SpeechRate::Slower);
    QSignalSpy firstEnded(&newestReading(*speaker), &QProcess::finished);
    QTRY_VERIFY_WITH_TIMEOUT(speaking.size() == 1 || firstEnded.size() == 1, 30000);
    if (!firstEnded.isEmpty() && statusOf(firstEnded) == 4)
        QSKIP("the sound could not be played; run under tests/ui/with_null_sink.sh");
    // Ended by the stop, the reading reports nothing; a new one starts at once and reads on.
    speaker->stop();
    speaker->say(QStringLiteral("Again."), ui::SpeechRate::Slower);
    QSignalSpy ended(&newestReading(*speaker), &QProcess::finished);
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
    QCOMPARE(statusOf(ended), 0);
    QCOMPARE(speaking.size(), 2);
    QVERIFY(failed.isEmpty());
}

void ReaderSpeechTest::noWorkingEngineIsReportedAsSuch() {
    auto speaker = reader({QStringLiteral("no-such-engine")});
    QSignalSpy unavailable(speaker.get(), &ui::Speaker::unavailable);
    speaker->say(QStringLiteral("Nobody reads this."), ui::SpeechRate::Normal);
    QTRY_COMPARE_WITH_TIMEOUT(unavailable.size(), 1, 30000);

    ui::ProcessSpeaker missing(QStringLiteral("/no/such/pelnaro-speak"));
    QSignalSpy missingReader(&missing, &ui::Speaker::unavailable);
    missing.say(QStringLiteral("Nobody reads this."), ui::SpeechRate::Normal);
    QTRY_COMPARE_WITH_TIMEOUT(missingReader.size(), 1, 30000);
}

REGISTER_UI_TEST(ReaderSpeechTest);

#include "ReaderSpeechTest.moc"
