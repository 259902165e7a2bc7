#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <string>
#include <vector>

class QDialog;
class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QWidget;

namespace ui {

// The history's problems behind one short line of a window's status bar, 「復習の履歴に問題が
// 2 件あります（詳しく…）」, whose link opens a window beside it listing each problem in full,
// a paragraph each, to read, select and copy while the window behind stays in use; the menu
// item it adds opens the same from the keyboard. Problems joined into the status bar itself were
// cut at the window's edge.
class HistoryProblems : public QObject {
    Q_OBJECT
public:
    HistoryProblems(QWidget& window, QStatusBar& statusBar, QMenu& menu);

    // The problems of the history just read; none hides the line (and the list, if open).
    void show(const std::vector<std::string>& problems);
    // Opens the list, or brings it to the front.
    void openList();

private:
    void fillList();

    QWidget& window_;
    QStringList problems_;
    QLabel* line_ = nullptr;
    QAction* item_ = nullptr;
    QPointer<QDialog> dialog_;
    QLabel* heading_ = nullptr;
    QPlainTextEdit* list_ = nullptr;
};

} // namespace ui
