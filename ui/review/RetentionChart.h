#pragma once

#include "review/RetentionCostReading.h"

#include <QWidget>

namespace ui {

// What each desired retention costs over the next year, painted as the statistics' charts are: a
// bar a retention for the reviews a day (its scale on the left), a dot and a line through them
// for the share remembered (its scale on the right), the retention chosen marked. Hovering a
// bar tells its figures.
class RetentionChart : public QWidget {
    Q_OBJECT
public:
    explicit RetentionChart(QWidget* parent);

    void setView(review::RetentionChartView view);
    // The retention the learner is choosing: its bar is drawn strong.
    void setChosen(double retention);
    const review::RetentionChartView& view() const noexcept { return view_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect plotArea() const;
    QRect barColumn(std::size_t bar) const;
    double tallest() const;

    review::RetentionChartView view_;
    double chosen_ = 0;
};

} // namespace ui
