#include "YearCalendar.h"

#include "ChartColours.h"
#include "ChartToolTip.h"

#include <QPainter>

namespace ui {

namespace {

constexpr int kSquare = 11;
constexpr int kGap = 2;
constexpr int kStep = kSquare + kGap;
constexpr int kWeekdays = 7;
// 365 days starting on a Saturday reach into a 53rd week.
constexpr int kWeeks = 53;

} // namespace

YearCalendar::YearCalendar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("yearCalendar"));
    setAccessibleName(QString::fromUtf8("過去 1 年の学習カレンダー"));
    installDayChartAccessibility();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void YearCalendar::setDays(std::vector<review::CalendarSquare> squares, int firstWeekday,
                           std::vector<review::MonthMark> months) {
    squares_ = std::move(squares);
    firstWeekday_ = firstWeekday;
    months_ = std::move(months);
    updateGeometry();
    update();
    dayChartChanged(*this);
}

int YearCalendar::weekdayLabelWidth() const {
    return fontMetrics().horizontalAdvance(QString::fromUtf8("月")) + 4;
}

int YearCalendar::monthLabelHeight() const {
    return fontMetrics().height() + 2;
}

QRect YearCalendar::squareRect(std::size_t square) const {
    const int place = static_cast<int>(square) + firstWeekday_;
    return {weekdayLabelWidth() + place / kWeekdays * kStep,
            monthLabelHeight() + place % kWeekdays * kStep, kSquare, kSquare};
}

QString YearCalendar::toolTipAt(QPoint point) const {
    for (std::size_t i = 0; i < squares_.size(); ++i) {
        if (squareRect(i).adjusted(0, 0, kGap, kGap).contains(point))
            return QString::fromStdString(squares_[i].tip);
    }
    return {};
}

std::size_t YearCalendar::dayCount() const {
    return squares_.size();
}

QString YearCalendar::dayText(std::size_t day) const {
    return QString::fromStdString(squares_[day].tip);
}

QRect YearCalendar::dayRect(std::size_t day) const {
    return squareRect(day);
}

// Room for a year whatever its first weekday, so the window keeps its width as the days move.
QSize YearCalendar::sizeHint() const {
    return {weekdayLabelWidth() + kWeeks * kStep, monthLabelHeight() + kWeekdays * kStep};
}

bool YearCalendar::event(QEvent* event) {
    return showChartToolTip(*this, *event, [this](QPoint point) { return toolTipAt(point); }) ||
           QWidget::event(event);
}

void YearCalendar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // Monday, Wednesday and Friday named, as a wall calendar's rows would be.
    const char* weekdays[kWeekdays] = {"", "月", "", "水", "", "金", ""};
    for (int row = 0; row < kWeekdays; ++row) {
        painter.drawText(
            QRect(0, monthLabelHeight() + row * kStep - 2, weekdayLabelWidth(), kSquare + 4),
            Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(weekdays[row]));
    }
    for (const review::MonthMark& month : months_) {
        const QRect square = squareRect(month.square);
        painter.drawText(QPoint(square.left(), fontMetrics().ascent()),
                         QString::fromStdString(month.name));
    }
    painter.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < squares_.size(); ++i) {
        painter.setBrush(calendarShade(squares_[i].shade));
        painter.drawRect(squareRect(i));
    }
}

} // namespace ui
