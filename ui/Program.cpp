#include "Program.h"

#include <utility>

namespace ui {

Program::Program(ErrorBox& errorBox, ProgramSeams seams)
    : errorBox_(errorBox)
    , deckEditorDialogs_(seams.deckEditorDialogs)
    , shell_(std::move(seams.shell))
    , form1_(std::make_unique<TForm1>(errorBox, std::move(seams.form1))) {
    form1_->FormCreate();
    aboutBoxMemo_ = TAboutBox::FormCreate(errorBox);
    drillLink_ = std::make_unique<Form1DrillLink>(*form1_);
    QObject::connect(form1_.get(), &TForm1::aboutBoxRequested, form1_.get(),
                     [this] { showAboutBox(); });
    QObject::connect(form1_.get(), &TForm1::deckEditorRequested, form1_.get(),
                     [this] { openDeckEditor(); });
    // Queued: a window that reports its closing is still shown until its close event ends.
    QObject::connect(
        form1_.get(), &TForm1::closed, form1_.get(),
        [this] {
            if (deckEditor_ && deckEditor_->isVisible())
                deckEditor_->close();
            finishIfDone();
        },
        Qt::QueuedConnection);
}

// Each window goes before the windows it refers to.
Program::~Program() {
    deckEditor_.reset();
    drillLink_.reset();
    aboutBox_.reset();
    form1_.reset();
}

void Program::showMainWindow() {
    form1_->show();
}

void Program::showAboutBox() {
    // Made on first use: built at start-up, the hidden box cost 6.3 million instructions (a
    // tenth of the start-up) and 0.65 MB.
    if (!aboutBox_)
        aboutBox_ = std::make_unique<TAboutBox>(*form1_, aboutBoxMemo_, shell_);
    aboutBox_->showBox();
}

void Program::openDeckEditor() {
    if (!deckEditor_) {
        // Made on first use, so the start-up pays nothing for it.
        deckEditor_ = std::make_unique<DeckEditor>(errorBox_, deckEditorDialogs_, drillLink_.get());
        QObject::connect(
            deckEditor_.get(), &DeckEditor::closed, form1_.get(), [this] { finishIfDone(); },
            Qt::QueuedConnection);
    }
    if (!deckEditor_->isVisible())
        deckEditor_->startFromDrill();
    deckEditor_->show();
    deckEditor_->raise();
    deckEditor_->activateWindow();
}

void Program::whenFinished(std::function<void()> finished) {
    finished_ = std::move(finished);
}

void Program::finishIfDone() {
    if (form1_->isVisible() || (deckEditor_ && deckEditor_->isVisible()))
        return;
    if (finished_)
        finished_();
}

} // namespace ui
