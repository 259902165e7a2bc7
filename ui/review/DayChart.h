#pragma once

#include <QRect>
#include <QString>
#include <cstddef>

class QWidget;

namespace ui {

// A chart drawn a day at a time (a square, a bar), as its accessibility sees it: a screen reader
// gets a child a day, named with the day's figures as hovering it would show them.
class DayChart {
public:
    virtual std::size_t dayCount() const = 0;
    // "2026年12月3日（木）: 復習 42 回"
    virtual QString dayText(std::size_t day) const = 0;
    // Where the day is drawn, in the chart's own coordinates.
    virtual QRect dayRect(std::size_t day) const = 0;

protected:
    ~DayChart() = default;
};

// Lets Qt's accessibility find the charts' days; once is enough, more does no harm.
void installDayChartAccessibility();
// Tells a screen reader listening that the chart's days are others now.
void dayChartChanged(QWidget& chart);

} // namespace ui
