#include "Program.h"

#include "app/FirstRecall.h"
#include "ui/common/CommandBoundary.h"
#include "ui/common/OutsideChangeQuestion.h"
#include "ui/merge/ConflictCopyMerge.h"

#include <QApplication>
#include <optional>
#include <utility>

namespace ui {
namespace {

app::SessionParts sessionParts(const ReviewWindowSeams& seams) {
    return {seams.clock, seams.computer, seams.cacheFolder, seams.settingsFolder};
}

} // namespace

Program::Program(ErrorBox& errorBox, ProgramSeams seams)
    : errorBox_(errorBox)
    , session_(sessionParts(seams.review))
    , deckEditorDialogs_(seams.deckEditorDialogs)
    , shell_(std::move(seams.shell))
    , reviewSeams_(std::move(seams.review))
    , form1_(std::make_unique<TForm1>(errorBox, session_.deck(), std::move(seams.form1))) {
    form1_->FormCreate();
    aboutBoxMemo_ = TAboutBox::FormCreate(errorBox);
    form1_->setCloseGuard([this] { return mayCloseMainWindow(); });
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, form1_.get(),
                     [this](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             checkDeckOnDisk();
                     });
    QObject::connect(form1_.get(), &TForm1::aboutBoxRequested, form1_.get(),
                     [this] { showAboutBox(); });
    QObject::connect(form1_.get(), &TForm1::deckEditorRequested, form1_.get(),
                     [this] { openDeckEditor(); });
    QObject::connect(form1_.get(), &TForm1::reviewRequested, form1_.get(),
                     [this] { openReview(); });
    QObject::connect(form1_.get(), &TForm1::statisticsRequested, form1_.get(),
                     [this] { openStatistics(); });
    QObject::connect(form1_.get(), &TForm1::cardMemorised, form1_.get(),
                     [this](std::int32_t card) { recordFirstRecall(card); });
    // The merge goes into the deck through the editor, so the editor's 元に戻す takes it back.
    conflictCopies_ = std::make_unique<ConflictCopyMerge>(
        errorBox, session_.deck(), *form1_,
        [this](const core::LineList& merged, std::string description) {
            deckEditor().takeMerge(merged, std::move(description));
        });
    QObject::connect(form1_.get(), &TForm1::mergeRequested, form1_.get(),
                     [this] { conflictCopies_->openMerge(); });
    // Queued: a window that reports its closing is still shown until its close event ends.
    QObject::connect(
        form1_.get(), &TForm1::closed, form1_.get(),
        [this] {
            // Whatever the editor held unsaved was asked about before the main window closed.
            if (deckEditor_ && deckEditor_->isVisible())
                deckEditor_->closeWithoutQuestion();
            // The review never asks: its changes are the deck's, asked about above.
            if (reviewWindow_)
                reviewWindow_->close();
            if (statisticsWindow_)
                statisticsWindow_->close();
            finishIfDone();
        },
        Qt::QueuedConnection);
}

// Each window goes before the windows it refers to.
Program::~Program() {
    conflictCopies_.reset();
    statisticsWindow_.reset();
    reviewWindow_.reset();
    deckEditor_.reset();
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
    deckEditor();
    deckEditor_->show();
    deckEditor_->raise();
    deckEditor_->activateWindow();
}

DeckEditor& Program::deckEditor() {
    if (!deckEditor_) {
        // Made on first use, so the start-up pays nothing for it.
        deckEditor_ = std::make_unique<DeckEditor>(errorBox_, deckEditorDialogs_, session_.deck());
        editedCards_ = std::make_unique<app::EditedCards>(session_);
        deckEditor_->setCardTextObserver(editedCards_.get());
        // While the main window is open the deck stays there, unsaved changes and all, so
        // closing the editor loses nothing and asks nothing.
        deckEditor_->setDeckLivesOn([this] { return form1_->isVisible(); });
        QObject::connect(
            deckEditor_.get(), &DeckEditor::closed, form1_.get(), [this] { finishIfDone(); },
            Qt::QueuedConnection);
        QObject::connect(deckEditor_.get(), &DeckEditor::mergeRequested, form1_.get(),
                         [this] { conflictCopies_->openMerge(); });
    }
    return *deckEditor_;
}

void Program::openReview() {
    if (!reviewWindow_) {
        // Made on first use, so the start-up pays nothing for it.
        ReviewWindowSeams seams = reviewSeams_;
        seams.clock = [this] { return session_.now(); };
        seams.computer = session_.computer();
        seams.cacheFolder = session_.cacheFolder();
        seams.settingsFolder = session_.settingsFolder();
        reviewWindow_ =
            std::make_unique<ReviewWindow>(errorBox_, session_.deck(), std::move(seams));
        QObject::connect(reviewWindow_.get(), &ReviewWindow::graded, form1_.get(),
                         [this](const review::GradedCard& graded) {
                             if (statisticsWindow_)
                                 statisticsWindow_->cardGraded(graded);
                         });
    }
    reviewWindow_->show();
    reviewWindow_->raise();
    reviewWindow_->activateWindow();
}

void Program::openStatistics() {
    if (!statisticsWindow_) {
        // Made on first use, so the start-up pays nothing for it.
        statisticsWindow_ = std::make_unique<StatisticsWindow>(
            errorBox_, session_.deck(),
            StatisticsWindowSeams{[this] { return session_.now(); }, session_.cacheFolder(),
                                  session_.settingsFolder()});
    }
    statisticsWindow_->show();
    statisticsWindow_->raise();
    statisticsWindow_->activateWindow();
}

void Program::recordFirstRecall(std::int32_t card) {
    review::Seconds time = 0;
    bool written = false;
    runCommandThenShow(
        errorBox_,
        [&] {
            const std::optional<review::Seconds> recorded = app::recordFirstRecall(session_);
            written = recorded.has_value();
            time = recorded.value_or(0);
        },
        [] {});
    // The windows heard of the deck's change just before; told what it was, they follow it at
    // once instead of reading the history again. A recall not written is only a change of lines.
    if (!written)
        return;
    if (reviewWindow_)
        reviewWindow_->firstRecallRecorded(card, time);
    if (statisticsWindow_)
        statisticsWindow_->firstRecallRecorded(card, time);
}

void Program::whenFinished(std::function<void()> finished) {
    finished_ = std::move(finished);
}

bool Program::mayCloseMainWindow() {
    if (!session_.closingAsks(&form1_->drill()))
        return true;
    // The question is the editor's, where the changes (made there or by the review's forgotten
    // cards) can be saved.
    openDeckEditor();
    return deckEditor_->maySetDeckAside();
}

void Program::checkDeckOnDisk() {
    conflictCopies_->look();
    if (!session_.outsideChangeToOffer())
        return;
    const core::SharedDeck& deck = *session_.deck();
    QWidget* owner = QApplication::activeWindow();
    if (!askToReloadAfterOutsideChange(owner != nullptr ? *owner : *form1_, deck.path(),
                                       deck.modified()))
        return;
    runCommandThenShow(
        errorBox_, [this] { session_.readAgain(); }, [] {});
}

void Program::finishIfDone() {
    if (finishedAlready_ || form1_->isVisible() || (deckEditor_ && deckEditor_->isVisible()))
        return;
    // Both windows report their closing; the work is done once.
    finishedAlready_ = true;
    if (finished_)
        finished_();
}

} // namespace ui
