// Speech through the real Flite engine, to a null sink where tests/ui/with_null_sink.sh has
// started one.
#include "TestRegistry.h"
#include "ui/QtSpeaker.h"

#include <QtTest>

class FliteSpeechTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void fallsBackToFliteAndReadsToTheEnd();
    void stopEndsTheReading();
    void noWorkingEngineGivesNoSpeaker();
};

namespace {

const QString kFlite = QStringLiteral("flite");

// The states a speaker went through, and whether it reported a failure.
struct StateLog {
    explicit StateLog(ui::QtSpeaker& speaker) {
        QObject::connect(&speaker, &ui::QtSpeaker::stateChanged,
                         [this](QTextToSpeech::State state) { states << state; });
    }
    QList<QTextToSpeech::State> states;
};

} // namespace

void FliteSpeechTest::init() {
    if (!QTextToSpeech::availableEngines().contains(kFlite))
        QSKIP("Qt's Flite speech plugin is not installed (Debian: qt6-speech-flite-plugin)");
}

void FliteSpeechTest::fallsBackToFliteAndReadsToTheEnd() {
    std::unique_ptr<ui::QtSpeaker> speaker =
        ui::QtSpeaker::load({QStringLiteral("no-such-engine"), kFlite});
    QVERIFY(speaker);
    QCOMPARE(speaker->engineName(), kFlite);
    StateLog log(*speaker);
    speaker->say(QStringLiteral("This is a test."), ui::SpeechRate::Faster);
    QTRY_VERIFY_WITH_TIMEOUT(!log.states.isEmpty(), 20000);
    if (log.states.first() == QTextToSpeech::Error)
        QSKIP("no sound output to play to; run under tests/ui/with_null_sink.sh");
    QCOMPARE(log.states.first(), QTextToSpeech::Speaking);
    QTRY_COMPARE_WITH_TIMEOUT(speaker->state(), QTextToSpeech::Ready, 30000);
    QVERIFY(!log.states.contains(QTextToSpeech::Error));
}

void FliteSpeechTest::stopEndsTheReading() {
    std::unique_ptr<ui::QtSpeaker> speaker = ui::QtSpeaker::load({kFlite});
    QVERIFY(speaker);
    StateLog log(*speaker);
    speaker->say(QStringLiteral("This sentence is long enough to be cut short. ").repeated(10),
                 ui::SpeechRate::Slower);
    QTRY_VERIFY_WITH_TIMEOUT(!log.states.isEmpty(), 20000);
    if (log.states.first() == QTextToSpeech::Error)
        QSKIP("no sound output to play to; run under tests/ui/with_null_sink.sh");
    speaker->stop();
    QTRY_COMPARE_WITH_TIMEOUT(speaker->state(), QTextToSpeech::Ready, 10000);
    // A new text after a stop is read as usual.
    log.states.clear();
    speaker->say(QStringLiteral("Again."), ui::SpeechRate::Normal);
    QTRY_VERIFY_WITH_TIMEOUT(log.states.contains(QTextToSpeech::Speaking), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(speaker->state(), QTextToSpeech::Ready, 30000);
}

void FliteSpeechTest::noWorkingEngineGivesNoSpeaker() {
    QVERIFY(!ui::QtSpeaker::load({QStringLiteral("no-such-engine")}));
    QVERIFY(!ui::QtSpeaker::load({}));
}

REGISTER_UI_TEST(FliteSpeechTest);

#include "FliteSpeechTest.moc"
