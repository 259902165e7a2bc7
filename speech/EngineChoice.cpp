#include "EngineChoice.h"

#include <QLocale>

namespace speech {
namespace {

bool chooseEnglish(QTextToSpeech& engine) {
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

} // namespace

QStringList preferredEngines() {
    return {QStringLiteral("speechd"), QStringLiteral("flite")};
}

std::unique_ptr<QTextToSpeech> startEnglishEngine(const QStringList& engines) {
    const QStringList installed = QTextToSpeech::availableEngines();
    for (const QString& name : engines) {
        if (!installed.contains(name))
            continue;
        auto engine = std::make_unique<QTextToSpeech>(name);
        // The desktop's service without its daemon reports the error at once.
        if (engine->state() != QTextToSpeech::Error && chooseEnglish(*engine))
            return engine;
    }
    return nullptr;
}

} // namespace speech
