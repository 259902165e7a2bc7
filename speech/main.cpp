// pelnaro-speak: reads one English text aloud and ends, run by the program for every reading.
// It is a process of its own because stopping Qt 6.4's Flite engine in the middle of a text and
// then reading again ends the process that hosts it; the program stops a reading by ending this
// one, so the drill and its unsaved deck never share that fate.
//
//   pelnaro-speak --rate R [--engine NAME]...   (text on standard input, UTF-8)
//
// R lies from -1 (slowest) to 1. Engines are tried in the order given (the desktop's speech
// service, then Flite, when none is given); the first that starts and offers English reads.
// Standard output gets "engine NAME" once one is chosen and "speaking" when sound starts.
// Exit status: 0 read to the end, 3 no engine works, 4 the sound could not be played, 2 usage.
#include "EngineChoice.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextToSpeech>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kUsage = 2;
constexpr int kNoEngine = 3;
constexpr int kNoSound = 4;
// Far more than the program ever sends; a reader never takes more than this.
constexpr qint64 kMostTextBytes = 64 * 1024;
// How long the engine must stay ready before the reading counts as ended.
constexpr int kQuietMilliseconds = 500;

void report(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    QStringList engines;
    double rate = 0.0;
    bool rateGiven = false;
    for (qsizetype i = 0; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--engine")) {
            engines << arguments[i + 1];
        } else if (arguments[i] == QLatin1String("--rate")) {
            rate = arguments[i + 1].toDouble(&rateGiven);
        } else {
            return kUsage;
        }
    }
    if (arguments.size() % 2 != 0 || !rateGiven || rate < -1.0 || rate > 1.0)
        return kUsage;
    if (engines.isEmpty())
        engines = speech::preferredEngines();

    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return kUsage;
    const QString text = QString::fromUtf8(input.read(kMostTextBytes));

    std::unique_ptr<QTextToSpeech> engine = speech::startEnglishEngine(engines);
    if (!engine)
        return kNoEngine;
    report(QStringLiteral("engine ") + engine->engine());

    // Flite's engine may say it is ready while it still synthesises the rest of the text, and
    // taking it down then ends the process; so the reader waits a moment for more speech, and
    // then leaves without taking anything down: the sound has been played by then.
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(kQuietMilliseconds);
    QObject::connect(&quiet, &QTimer::timeout, [] { std::_Exit(0); });
    bool spoke = false;
    QObject::connect(engine.get(), &QTextToSpeech::stateChanged, &application,
                     [&](QTextToSpeech::State state) {
                         if (state == QTextToSpeech::Speaking) {
                             quiet.stop();
                             if (!spoke)
                                 report(QStringLiteral("speaking"));
                             spoke = true;
                         } else if (state == QTextToSpeech::Error) {
                             std::_Exit(kNoSound);
                         } else if (state == QTextToSpeech::Ready && spoke) {
                             quiet.start();
                         }
                     });
    engine->setRate(rate);
    engine->say(text);
    application.exec();
    std::_Exit(0);
}
