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

    // The memo's text, also before the box is first shown.

    // Shows the box and brings it to the front; the first time in the middle of the screen,
    // afterwards where it was last.
    void showBox();

    void OKButtonClick();

    // Builds the controls the first time the box is shown.
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createWidgets();
    void centreOnScreen();

    ErrorBox& errorBox_;
    QWidget& mainWindow_;
    ShellExecuteFunction shell_;
    // Until the box is first shown it has no controls: no one sees them, and building them
    // would cost start-up time. The memo's text waits here.
    QString pendingMemoText_ = QStringLiteral("Memo1");
    bool placed_ = false;

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    TURLLabel* URLLabel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OKButton = nullptr;
};

} // namespace ui
