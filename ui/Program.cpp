#include "Program.h"

#include <utility>

namespace ui {

Program::Program(ErrorBox& errorBox, ProgramSeams seams)
    : form1_(std::make_unique<TForm1>(errorBox, std::move(seams.form1))) {
    form1_->FormCreate();
    aboutBox_ = std::make_unique<TAboutBox>(errorBox, *form1_, std::move(seams.shell));
    aboutBox_->FormCreate();
    QObject::connect(form1_.get(), &TForm1::aboutBoxRequested, aboutBox_.get(),
                     &TAboutBox::showBox);
}

// The about box goes before the main window it refers to.
Program::~Program() {
    aboutBox_.reset();
    form1_.reset();
}

void Program::showMainWindow() {
    form1_->show();
}

} // namespace ui
