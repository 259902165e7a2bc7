#pragma once

#include "DayChart.h"
#include "review/StatisticsView.h"

#include <QWidget>
#include <vector>

namespace ui {

// The last year, one square a day in a column a week (Sunday on top), shaded by the day's
// reviews; the months named above. Hovering a square names its day and its figures, and a
// screen reader reads the same of each day.
class YearCalendar : public QWidget, public DayChart {
    Q_OBJECT
public:
    explicit YearCalendar(QWidget* parent = nullptr);

    void setDays(std::vector<review::CalendarSquare> squares, int firstWeekday,
                 std::vector<review::MonthMark> months);

    // Where a day's square is drawn, and what hovering a point says (empty off the squares).
    QRect squareRect(std::size_t square) const;
    QString toolTipAt(QPoint point) const;

    std::size_t dayCount() const override;
    QString dayText(std::size_t day) const override;
    QRect dayRect(std::size_t day) const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int weekdayLabelWidth() const;
    int monthLabelHeight() const;

    std::vector<review::CalendarSquare> squares_;
    int firstWeekday_ = 0;
    std::vector<review::MonthMark> months_;
};

} // namespace ui
