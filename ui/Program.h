#pragma once

#include "app/EditedCards.h"
#include "app/Session.h"
#include "ui/drill/TAboutBox.h"
#include "ui/drill/TForm1.h"
#include "ui/drill/WinApi.h"
#include "ui/editor/DeckEditor.h"
#include "ui/review/ReviewWindow.h"
#include "ui/review/StatisticsWindow.h"

#include <functional>
#include <memory>

namespace ui {

class ConflictCopyMerge;
class ErrorBox;

// What tests may put in place of the windows' dialogs, clock and shell.
struct ProgramSeams {
    Form1Seams form1;
    ShellExecuteFunction shell = ShellExecuteA;
    // The deck editor's questions; Qt's dialogs when none are given.
    deck::EditorDialogs* deckEditorDialogs = nullptr;
    // The review window's clock, computer name, cache, settings folder and speaker; the clock,
    // name and folders are the program's session's (app::Session), so the first recall, the
    // edits' carried history and the statistics window take them too.
    ReviewWindowSeams review;
};

// The program's windows, created in the order the start-up needs: the main window with its
// start-up, then the about box's start-up (the box itself is made when first asked for, as is
// the deck editor); and the menu items that join them. Running the message loop and ending it are
// left to the caller, which learns from whenFinished() when the program's work is done.
class Program {
public:
    explicit Program(ErrorBox& errorBox, ProgramSeams seams = {});
    ~Program();

    TForm1& form1() noexcept { return *form1_; }
    // The program's one deck and the work shared across its windows.
    app::Session& session() noexcept { return session_; }

    // Shows the main window as designed.
    void showMainWindow();

    // Shows the deck editor on the deck the windows share.
    void openDeckEditor();

    // Shows the review of the learned cards due now, on the deck the windows share.
    void openReview();
    ReviewWindow* reviewWindow() noexcept { return reviewWindow_.get(); }

    // Shows how study goes on the deck the windows share.
    void openStatistics();
    StatisticsWindow* statisticsWindow() noexcept { return statisticsWindow_.get(); }

    // Called once the main window has closed. Closing it still ends the program without asking
    // about what the drill changed, but changes made in the other windows and not saved are
    // asked about first (in the editor), and the main window stays open when the user stays.
    void whenFinished(std::function<void()> finished);

    // When a window of the program gets the focus back: a deck file changed outside the program
    // since it was read or saved is offered to be read again, once for each change; conflict
    // copies a sync tool left beside it are looked for.
    void checkDeckOnDisk();

    // The conflict copies beside the deck, their line in the main window and their merge.
    ConflictCopyMerge& conflictCopies() noexcept { return *conflictCopies_; }

private:
    void showAboutBox();
    // The deck editor, made on first use; not shown.
    DeckEditor& deckEditor();
    void finishIfDone();
    bool mayCloseMainWindow();
    void recordFirstRecall(std::int32_t card);

    ErrorBox& errorBox_;
    // Before the windows, which are handed its deck.
    app::Session session_;
    deck::EditorDialogs* deckEditorDialogs_;
    ShellExecuteFunction shell_;
    ReviewWindowSeams reviewSeams_;
    QString aboutBoxMemo_;
    std::function<void()> finished_;
    bool finishedAlready_ = false;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TAboutBox> aboutBox_;
    // Before the editor, which refers to it.
    std::unique_ptr<app::EditedCards> editedCards_;
    std::unique_ptr<DeckEditor> deckEditor_;
    std::unique_ptr<ReviewWindow> reviewWindow_;
    std::unique_ptr<StatisticsWindow> statisticsWindow_;
    // Its line and its window are the main window's children: it goes before the main window.
    std::unique_ptr<ConflictCopyMerge> conflictCopies_;
};

} // namespace ui
