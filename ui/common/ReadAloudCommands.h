#pragma once

#include "ui/common/Speaker.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace ui {

// What a window tells the user when speech does not work: no engine to speak with, and what to
// install; or no sound coming out.
inline constexpr const char* kNoSpeechEngine =
    "読み上げには音声エンジンが必要です。qt6-speech-flite-plugin（オフラインで使える英語の音声）"
    "をインストールしてください。デスクトップの音声サービスで読み上げるには "
    "qt6-speech-speechd-plugin と speech-dispatcher をインストールします。";
inline constexpr const char* kNoSpeechSound =
    "読み上げの音声を出力できませんでした。サウンドの設定を確かめてください。";

// The read-aloud items a window adds to one of its menus, with their captions and keys: read
// aloud, stop reading, read English whenever it comes into view, and the rate of speech. They own
// the speaker, made on first use so that nothing of speech is loaded at start-up. The window
// decides what to read and when, and how to tell the user that speech does not work.
class ReadAloudCommands : public QObject {
    Q_OBJECT
public:
    ReadAloudCommands(QWidget& window, QMenu& menu, SpeakerFactory makeSpeaker);
    ~ReadAloudCommands() override;

    // The window connects what reading aloud reads; stopping needs nothing of it.
    QAction& readAloudItem() const { return *readAloud_; }
    QAction& readOnRevealItem() const { return *readOnReveal_; }
    // Every item, the rate menu's own among them.
    const QList<QAction*>& items() const { return items_; }
    // Whether English coming into view is to be read: the option is on and speech works.
    bool readsOnReveal() const;

    // Reads the decoded text at the rate the menu says. Control characters and characters that
    // did not decode become blanks, so an engine never sees them; a text of blanks is not read.
    void say(const QString& decoded);
    // Silences the speaker, without making one.
    void stop();

signals:
    // The speaker could not play what it was given.
    void soundFailed();
    // No speech engine works: the items are disabled by then; the window says what to install.
    void engineMissing();

private:
    SpeechRate rate() const;
    Speaker* speaker();
    void disableForWantOfEngine();

    SpeakerFactory makeSpeaker_;
    std::unique_ptr<Speaker> speaker_;
    bool speakerMade_ = false;

    QAction* readAloud_ = nullptr;
    QAction* readOnReveal_ = nullptr;
    QActionGroup* rates_ = nullptr;
    QList<QAction*> items_;
};

} // namespace ui
