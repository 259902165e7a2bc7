#pragma once

#include "CurrentFolder.h"
#include "FakeDialogs.h"
#include "TemporaryFolder.h"
#include "ui/common/ErrorBox.h"
#include "ui/drill/TForm1.h"

#include <QByteArray>
#include <QStringList>
#include <QTimer>
#include <filesystem>
#include <memory>

// The main window started in a fresh temporary folder, which is the current folder while the
// fixture lives, with the files a test writes there. Any modal box that opens (an error the test
// did not expect) is noted and closed, so a failing test reports instead of hanging.
class WindowFixture {
public:
    // A user file with the marker, in plain ASCII.
    static QByteArray plainUserFile() { return "Drill\r\n5103\r\nLoad a deck\r\n"; }

    // Writes user103.txt with these bytes before the window starts.
    explicit WindowFixture(const QByteArray& userFile = plainUserFile());
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    QString write(const QString& name, const QByteArray& bytes) const;
    QString path(const QString& name) const;
    QByteArray read(const QString& name) const;

    // Runs the load command on a file of the folder.
    void load(const QString& name);
    void saveAs(const QString& name);

    ui::TForm1& form() { return *form_; }
    template <typename Widget> Widget& widget(const char* name) {
        auto* found = form_->findChild<Widget*>(QString::fromUtf8(name));
        Q_ASSERT(found != nullptr);
        return *found;
    }

    // Texts of the modal boxes closed so far.
    const QStringList& unexpectedBoxes() const { return unexpectedBoxes_; }

private:
    void closeModalBox();

    testing_support::TemporaryFolder folder_;
    testing_support::CurrentFolder current_{folder_.path()};
    QTimer modalWatch_;
    QStringList unexpectedBoxes_;
    testing_support::FakeDialogs dialogs_;
    ui::ErrorBox errorBox_;
    std::unique_ptr<ui::TForm1> form_;
};
