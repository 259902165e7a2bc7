#pragma once

#include "URLLabel.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {

class ErrorBox;

// The version-information dialog: the program's icon, name and version, the rights line, the
// hyperlink to the home page and the user file's whole text in a memo. It lives hidden from
// start-up to the end and is never modal; when it is shown is left to the main window.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // The main window is the one OK brings forward.
    TAboutBox(ErrorBox& errorBox, QWidget& mainWindow, ShellExecuteFunction shell = ShellExecuteA);

    // Loads the user file into the memo, once, at start-up.
    void FormCreate();

    // Shows the box and brings it to the front; the first time in the middle of the screen,
    // afterwards where it was last.
    void showBox();

    void OKButtonClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createWidgets(ShellExecuteFunction shell);
    void centreOnScreen();

    ErrorBox& errorBox_;
    QWidget& mainWindow_;
    bool placed_ = false;
    bool labelsSized_ = false;

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    TURLLabel* URLLabel1;
    QPlainTextEdit* Memo1;
    QPushButton* OKButton;
};

} // namespace ui
