#pragma once

#include <QStringList>
#include <QTextToSpeech>
#include <memory>

namespace speech {

// The desktop's speech service first, then Flite, which needs no service and brings English
// voices of its own.
QStringList preferredEngines();

// The first engine of the list that starts and offers an English voice, set to it; none when
// no engine does.
std::unique_ptr<QTextToSpeech> startEnglishEngine(const QStringList& engines);

} // namespace speech
