#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace ui {

enum class SpeechRate { Slower, Normal, Faster };

// Reads a text aloud in the background: every call returns at once. Which engine speaks, and
// how, is the implementation's business; the window only starts and stops.
class Speaker : public QObject {
    Q_OBJECT
public:
    // Stops whatever is being read, then starts on the text.
    virtual void say(const QString& text, SpeechRate rate) = 0;
    virtual void stop() = 0;

signals:
    // The engine could not play what it was given, for want of a sound output for instance.
    void failed();
    // No speech engine works on this machine.
    void unavailable();
};

// Makes the speaker on first use; gives none when speech cannot work on this machine.
using SpeakerFactory = std::function<std::unique_ptr<Speaker>()>;

} // namespace ui
