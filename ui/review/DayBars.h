#pragma once

#include "DayChart.h"
#include "review/StatisticsView.h"

#include <QColor>
#include <QWidget>
#include <vector>

namespace ui {

// A bar a day, its parts stacked from the bottom in the colours given, the days named under the
// bars and the tallest bar's height beside them. Hovering a bar names its day and its figures,
// and a screen reader reads the same of each day.
class DayBars : public QWidget, public DayChart {
    Q_OBJECT
public:
    DayBars(const char* name, const char* accessibleName, std::vector<QColor> colours,
            QWidget* parent = nullptr);

    void setBars(std::vector<review::DayBar> bars);

    // The column a bar stands in (the whole height, so a short bar is easy to hover), and what
    // hovering a point says (empty off the bars).
    QRect barColumn(std::size_t bar) const;
    QString toolTipAt(QPoint point) const;

    std::size_t dayCount() const override;
    QString dayText(std::size_t day) const override;
    QRect dayRect(std::size_t day) const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect plotArea() const;
    std::uint64_t tallest() const;

    std::vector<QColor> colours_;
    std::vector<review::DayBar> bars_;
};

} // namespace ui
