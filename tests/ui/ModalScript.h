#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

// Answers the modal boxes and dialogs a command opens, in the order given, from inside their
// own event loops: each step waits until a modal widget of its kind is up, then acts on it.
class ModalScript : public QObject {
    Q_OBJECT
public:
    ModalScript();

    template <typename Dialog> void then(std::function<void(Dialog&)> answer) {
        steps_.push_back([answer](QWidget& widget) {
            auto* dialog = qobject_cast<Dialog*>(&widget);
            if (dialog == nullptr)
                return false;
            answer(*dialog);
            return true;
        });
    }

    // Every step has found its modal widget.
    bool finished() const { return steps_.empty(); }

private:
    void poll();

    QTimer timer_;
    std::deque<std::function<bool(QWidget&)>> steps_;
    QPointer<QWidget> lastAnswered_;
};

// Presses the message box's button with the given role.
void press(QMessageBox& box, QMessageBox::StandardButton button);

// Watches for error boxes (the stop icon) while it lives: notes caption and text of each, and the
// most that were open at once, and closes each after holding it open for a while.
class ErrorBoxRecorder : public QObject {
    Q_OBJECT
public:
    explicit ErrorBoxRecorder(int holdMilliseconds = 0);

    QStringList texts;
    QStringList captions;
    int mostOpenAtOnce = 0;
    // Run once for every box, as soon as it is seen and just before it is closed.
    std::function<void(QMessageBox&)> whenOpened;
    std::function<void(QMessageBox&)> beforeClosing;

private:
    void poll();

    QTimer timer_;
    int holdMilliseconds_;
    QPointer<QMessageBox> current_;
    qint64 openedAt_ = 0;
};
