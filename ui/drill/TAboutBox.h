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
// hyperlink to the home page and the user file's whole text in a memo, as it was at start-up.
// It is never modal; when it is shown is left to the main window.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // The box's creation handler, run at start-up whether or not the box is ever made: the
    // memo's text, the user file's whole text read once, or the design's text where reading it
    // failed (reported).
    static QString FormCreate(ErrorBox& errorBox);

    // The main window is the one OK brings forward; the memo shows memoText.
    TAboutBox(QWidget& mainWindow, const QString& memoText,
              ShellExecuteFunction shell = ShellExecuteA);

    // Shows the box and brings it to the front; the first time in the middle of the screen,
    // afterwards where it was last.
    void showBox();

    void OKButtonClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createWidgets(const QString& memoText, ShellExecuteFunction shell);
    void centreOnScreen();

    QWidget& mainWindow_;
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
