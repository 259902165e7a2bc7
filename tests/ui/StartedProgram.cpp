#include "StartedProgram.h"

#include "ui/PelnaroApplication.h"

ui::ErrorBox& applicationErrorBox() {
    return static_cast<ui::PelnaroApplication*>(qApp)->errorBox();
}

StartedProgram::StartedProgram(const std::optional<QByteArray>& userFile) {
    if (userFile)
        folder.write(QStringLiteral("user103.txt"), *userFile);
    program = std::make_unique<ui::Program>(applicationErrorBox());
    program->showMainWindow();
}
