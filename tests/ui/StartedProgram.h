#pragma once

#include "CurrentFolder.h"
#include "TemporaryFolder.h"
#include "ui/common/ErrorBox.h"
#include "ui/Program.h"

#include <QApplication>
#include <QByteArray>
#include <QPlainTextEdit>
#include <memory>
#include <optional>
#include <stdexcept>

// The error box of the application object the tests run in.
ui::ErrorBox& applicationErrorBox();

// A top-level window of the running program by its class, or null where none was made.
template <typename Window> Window* topLevelWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(widget))
            return window;
    return nullptr;
}

inline QString memoOf(ui::TAboutBox& box) {
    return box.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
}

// A program started in a folder of its own, by default with a valid user file, its main window
// shown.
struct StartedProgram {
    testing_support::TemporaryFolder folder;
    testing_support::CurrentFolder current{folder.path()};
    std::unique_ptr<ui::Program> program;

    explicit StartedProgram(
        const std::optional<QByteArray>& userFile = "Title\r\n5103\r\nPrompt\r\nmore\r\n");

    ui::TForm1& form1() { return program->form1(); }
    // The about box, which the program makes when the user first asks for it; asking for it
    // before fails the test loudly.
    ui::TAboutBox& aboutBox() {
        auto* box = topLevelWindow<ui::TAboutBox>();
        if (box == nullptr)
            throw std::runtime_error("no about box");
        return *box;
    }

    // A control of the main window by its name; a missing one fails the test loudly.
    template <typename Widget> Widget& find(const char* name) {
        auto* widget = form1().findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr)
            throw std::runtime_error(name);
        return *widget;
    }
};
