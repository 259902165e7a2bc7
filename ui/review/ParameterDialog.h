#pragma once

#include "OffThread.h"
#include "review/ParameterPresenter.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace ui {

class ErrorBox;

// 設定 > 記憶の個人設定…: the memory model fitted to the deck's history off the window's thread
// (with its progress and a キャンセル that stops it), the held-out figures of the fit and of the
// defaults, the 21 numbers, and 使う / 元に戻す / 閉じる. The presenter
// (review::ParameterPresenter) decides and writes; the dialog copies its view.
class ParameterDialog : public QDialog {
    Q_OBJECT
public:
    ParameterDialog(ErrorBox& errorBox, const core::LineList& lines,
                    const std::filesystem::path& deck, const std::string& computer,
                    const review::ChosenParameters& inForce,
                    review::ParameterPresenter::Clock clock, QWidget* parent);

    // Whether 使う or 元に戻す changed the parameters in force: the schedule is to be opened
    // afresh.
    bool changed() const noexcept { return presenter_.changed(); }

private:
    template <typename Command> void run(Command command);
    void startJob();
    void copyView(const review::ParameterView& view);

    ErrorBox& errorBox_;
    review::ParameterPresenter presenter_;
    OffThread jobs_{*this};
    // While the fit runs, its progress is taken this often.
    QTimer progressTimer_;
    QLabel* inForceLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* logLossLabel_ = nullptr;
    QLabel* rmseLabel_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPushButton* useButton_ = nullptr;
    QPushButton* revertButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace ui
