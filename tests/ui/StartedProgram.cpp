#include "StartedProgram.h"

#include "ui/PelnaroApplication.h"

ui::ErrorBox& applicationErrorBox() {
    return static_cast<ui::PelnaroApplication*>(qApp)->errorBox();
}

StartedProgram::StartedProgram(const std::optional<QByteArray>& userFile) {
    if (userFile)
        testing_support::writeFile(folder / "user103.txt", userFile->toStdString());
    program = std::make_unique<ui::Program>(applicationErrorBox());
    program->showMainWindow();
}
