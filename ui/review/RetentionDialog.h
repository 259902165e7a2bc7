#pragma once

#include "OffThread.h"
#include "review/RetentionCostReading.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;

namespace ui {

class RetentionChart;

// 設定 > 目標の記憶率…: the retention, and beside it what each retention would cost and give over
// the next year with the parameters in force (RetentionChart), worked out off the window's
// thread so the dialog comes up at once.
class RetentionDialog : public QDialog {
    Q_OBJECT
public:
    RetentionDialog(double retention, std::function<review::RetentionChartView()> costs,
                    QWidget* parent);

    double retention() const;
    void setRetention(double retention);
    const RetentionChart& chart() const noexcept { return *chart_; }

private:
    QDoubleSpinBox* spin_ = nullptr;
    QLabel* modelLabel_ = nullptr;
    RetentionChart* chart_ = nullptr;
    OffThread jobs_{*this};
};

} // namespace ui
