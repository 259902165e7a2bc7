#include "ModalScript.h"

#include <QAbstractButton>
#include <QDateTime>

namespace {

int openErrorBoxes() {
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box != nullptr && box->isVisible() && box->icon() == QMessageBox::Critical)
            ++open;
    }
    return open;
}

} // namespace

ModalScript::ModalScript() {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &ModalScript::poll);
    timer_.start();
}

void ModalScript::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (steps_.empty() || modal == nullptr || modal == lastAnswered_)
        return;
    if (steps_.front()(*modal)) {
        lastAnswered_ = modal;
        steps_.pop_front();
    }
}

void press(QMessageBox& box, QMessageBox::StandardButton button) {
    box.button(button)->click();
}

ErrorBoxRecorder::ErrorBoxRecorder(int holdMilliseconds)
    : holdMilliseconds_(holdMilliseconds) {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &ErrorBoxRecorder::poll);
    timer_.start();
}

void ErrorBoxRecorder::poll() {
    mostOpenAtOnce = std::max(mostOpenAtOnce, openErrorBoxes());
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (current_ == nullptr) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->icon() != QMessageBox::Critical)
            return;
        current_ = box;
        openedAt_ = now;
        texts.append(box->text());
        captions.append(box->windowTitle());
        if (whenOpened)
            whenOpened(*box);
        return;
    }
    if (current_->isVisible() && now - openedAt_ >= holdMilliseconds_) {
        if (beforeClosing)
            beforeClosing(*current_);
        press(*current_, QMessageBox::Ok);
    }
    if (!current_->isVisible())
        current_ = nullptr;
}
