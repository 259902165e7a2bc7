#include "HistoryProblems.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace ui {

HistoryProblems::HistoryProblems(QWidget& window, QStatusBar& statusBar, QMenu& menu)
    : QObject(&window)
    , window_(window) {
    line_ = new QLabel(&statusBar);
    line_->setObjectName(QStringLiteral("historyProblemsLine"));
    line_->setTextFormat(Qt::RichText);
    line_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    line_->hide();
    // Beside the bar's passing messages (a read-aloud problem, say), not under them.
    statusBar.addPermanentWidget(line_);
    connect(line_, &QLabel::linkActivated, this, &HistoryProblems::openList);

    item_ = menu.addAction(QString::fromUtf8("復習の履歴の問題(&P)..."));
    item_->setObjectName(QStringLiteral("HistoryProblemsItem"));
    item_->setEnabled(false);
    connect(item_, &QAction::triggered, this, &HistoryProblems::openList);
}

void HistoryProblems::show(const std::vector<std::string>& problems) {
    problems_.clear();
    for (const std::string& problem : problems)
        problems_ << QString::fromStdString(problem);
    line_->setVisible(!problems.empty());
    item_->setEnabled(!problems.empty());
    if (problems.empty()) {
        if (dialog_)
            dialog_->close();
        return;
    }
    const QString count =
        QString::fromUtf8("復習の履歴に問題が %1 件あります").arg(problems.size());
    line_->setText(count + QString::fromUtf8("（<a href=\"list\">詳しく…</a>）"));
    line_->setAccessibleName(count);
    if (dialog_)
        fillList();
}

void HistoryProblems::openList() {
    if (!dialog_) {
        // Not modal: the window behind stays in use while the list is open.
        dialog_ = new QDialog(&window_);
        dialog_->setObjectName(QStringLiteral("historyProblemsDialog"));
        dialog_->setWindowTitle(QString::fromUtf8("復習の履歴の問題"));
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(dialog_);
        heading_ = new QLabel(dialog_);
        heading_->setWordWrap(true);
        list_ = new QPlainTextEdit(dialog_);
        list_->setObjectName(QStringLiteral("historyProblemsList"));
        list_->setAccessibleName(QString::fromUtf8("復習の履歴の問題の一覧"));
        list_->setReadOnly(true);
        list_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog_);
        buttons->button(QDialogButtonBox::Close)->setText(QString::fromUtf8("閉じる"));
        connect(buttons, &QDialogButtonBox::rejected, dialog_, &QDialog::close);
        layout->addWidget(heading_);
        layout->addWidget(list_, 1);
        layout->addWidget(buttons);
        dialog_->resize(640, 300);
    }
    fillList();
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void HistoryProblems::fillList() {
    heading_->setText(QString::fromUtf8("復習の履歴を読んだときに見つかった問題が %1 件あります。")
                          .arg(problems_.size()));
    // A blank line between two problems, so that one wrapped over lines is not taken for two.
    list_->setPlainText(problems_.join(QStringLiteral("\n\n")));
}

} // namespace ui
