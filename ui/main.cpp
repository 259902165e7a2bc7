#include "ui/PelnaroApplication.h"
#include "ui/Program.h"

#include <csignal>
#include <exception>

int main(int argc, char* argv[]) {
    // Past a file-size limit a write must fail with an error the save reports, instead of the
    // signal ending the program and taking the unsaved deck with it.
    std::signal(SIGXFSZ, SIG_IGN);
    // The program takes no arguments: Qt sees only the program's name, so options such as
    // -platform or -style on the command line change nothing.
    int qtArgumentCount = argc > 0 ? 1 : 0;
    char* qtArguments[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    ui::PelnaroApplication application(qtArgumentCount, qtArguments);
    // Only the main window's closing ends the program, also while the about box is shown.
    application.setQuitOnLastWindowClosed(false);

    try {
        ui::Program program(application.errorBox());
        QObject::connect(&program.form1(), &ui::TForm1::closed, &application,
                         &QCoreApplication::quit);
        program.showMainWindow();
        application.exec();
    } catch (...) {
        application.errorBox().report(std::current_exception());
    }
    return 0;
}
