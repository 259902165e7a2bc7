#pragma once

#include "DeckEditor.h"
#include "Form1DrillLink.h"
#include "TAboutBox.h"
#include "TForm1.h"
#include "WinApi.h"

#include <functional>
#include <memory>

namespace ui {

class ErrorBox;

// What tests may put in place of the windows' dialogs, clock and shell.
struct ProgramSeams {
    Form1Seams form1;
    ShellExecuteFunction shell = ShellExecuteA;
    // The deck editor's questions; Qt's dialogs when none are given.
    DeckEditorDialogs* deckEditorDialogs = nullptr;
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

    // Shows the main window as designed.
    void showMainWindow();

    // Shows the deck editor, starting from the drill's deck unless it is open already.
    void openDeckEditor();

    // Called once the main window has closed and no deck editor holds edits the user kept open
    // after the question: closing the main window still ends the program without asking about
    // the drill's deck, but never takes the editor's unsaved edits with it unasked.
    void whenFinished(std::function<void()> finished);

private:
    void showAboutBox();
    void finishIfDone();

    ErrorBox& errorBox_;
    DeckEditorDialogs* deckEditorDialogs_;
    ShellExecuteFunction shell_;
    QString aboutBoxMemo_;
    std::function<void()> finished_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TAboutBox> aboutBox_;
    std::unique_ptr<Form1DrillLink> drillLink_;
    std::unique_ptr<DeckEditor> deckEditor_;
};

} // namespace ui
