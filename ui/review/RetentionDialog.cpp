#include "RetentionDialog.h"

#include "RetentionChart.h"
#include "review/Fsrs.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QVBoxLayout>

namespace ui {

RetentionDialog::RetentionDialog(double retention,
                                 std::function<review::RetentionChartView()> costs, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("RetentionDialog"));
    setWindowTitle(QString::fromUtf8("目標の記憶率"));
    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(
        QString::fromStdString("復習の時期は、思い出せる見込みがこの率まで下がる頃になります。\n"
                               "高いほど復習が増えます（" +
                               review::retentionRangeText() + "、初期値 0.90）:"),
        this);
    explanation->setObjectName(QStringLiteral("explanationLabel"));
    layout->addWidget(explanation);
    spin_ = new QDoubleSpinBox(this);
    spin_->setDecimals(2);
    spin_->setRange(review::Fsrs::kMinimumRetention, review::Fsrs::kMaximumRetention);
    spin_->setSingleStep(0.01);
    spin_->setValue(retention);
    layout->addWidget(spin_);

    auto* heading = new QLabel(
        QString::fromUtf8("目標の記憶率ごとの今後 1 年（いま覚えているカードの見積もり）"), this);
    layout->addSpacing(8);
    layout->addWidget(heading);
    chart_ = new RetentionChart(this);
    chart_->setView(review::retentionChartLoading());
    chart_->setChosen(retention);
    layout->addWidget(chart_);
    modelLabel_ = new QLabel(this);
    modelLabel_->setObjectName(QStringLiteral("modelLabel"));
    layout->addWidget(modelLabel_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(spin_, &QDoubleSpinBox::valueChanged, chart_, &RetentionChart::setChosen);

    jobs_.run<review::RetentionChartView>(
        std::move(costs), [this](review::RetentionChartView& view) {
            modelLabel_->setText(QString::fromStdString(view.model));
            chart_->setView(std::move(view));
        });
}

double RetentionDialog::retention() const {
    return spin_->value();
}

void RetentionDialog::setRetention(double retention) {
    spin_->setValue(retention);
}

} // namespace ui
