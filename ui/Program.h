#pragma once

#include "TAboutBox.h"
#include "TForm1.h"
#include "WinApi.h"

#include <memory>

namespace ui {

class ErrorBox;

// What tests may put in place of the windows' dialogs, clock and shell.
struct ProgramSeams {
    Form1Seams form1;
    ShellExecuteFunction shell = ShellExecuteA;
};

// The program's two windows, created in the order the start-up needs: the main window with its
// start-up, then the hidden about box with its own; and the menu item that joins them. Running
// the message loop and ending it are left to the caller.
class Program {
public:
    explicit Program(ErrorBox& errorBox, ProgramSeams seams = {});
    ~Program();

    TForm1& form1() noexcept { return *form1_; }
    TAboutBox& aboutBox() noexcept { return *aboutBox_; }

    // Shows the main window as designed; the about box stays hidden.
    void showMainWindow();

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TAboutBox> aboutBox_;
};

} // namespace ui
