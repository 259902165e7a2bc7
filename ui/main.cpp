#include "PelnaroApplication.h"
#include "Program.h"

#include <csignal>
#include <cstring>
#include <exception>

int main(int argc, char* argv[]) {
    // Past a file-size limit a write must fail with an error the save reports, instead of the
    // signal ending the program and taking the unsaved deck with it.
    std::signal(SIGXFSZ, SIG_IGN);
    // The options are --editor and --review (the desktop entry's actions), which open the deck
    // editor or the review beside the main window. Qt sees only the program's name, so options
    // such as -platform or -style on the command line change nothing.
    bool openEditor = false;
    bool openReview = false;
    for (int i = 1; i < argc; ++i) {
        openEditor = openEditor || std::strcmp(argv[i], "--editor") == 0;
        openReview = openReview || std::strcmp(argv[i], "--review") == 0;
    }
    int qtArgumentCount = argc > 0 ? 1 : 0;
    char* qtArguments[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    ui::PelnaroApplication application(qtArgumentCount, qtArguments);
    // Only the program's own decision ends it: the main window closed and no deck editor kept
    // open, also while the about box is shown.
    application.setQuitOnLastWindowClosed(false);

    try {
        ui::Program program(application.errorBox());
        program.whenFinished([&application] { application.quit(); });
        program.showMainWindow();
        if (openEditor)
            program.openDeckEditor();
        if (openReview)
            program.openReview();
        application.exec();
    } catch (...) {
        application.errorBox().report(std::current_exception());
    }
    return 0;
}
