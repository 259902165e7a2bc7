#include "DayBars.h"

#include "ChartToolTip.h"

#include <QPainter>
#include <algorithm>
#include <numeric>

namespace ui {

namespace {

std::uint64_t heightOf(const review::DayBar& bar) {
    return std::accumulate(bar.parts.begin(), bar.parts.end(), std::uint64_t{0});
}

} // namespace

DayBars::DayBars(const char* name, const char* accessibleName, std::vector<QColor> colours,
                 QWidget* parent)
    : QWidget(parent)
    , colours_(std::move(colours)) {
    setObjectName(QString::fromUtf8(name));
    setAccessibleName(QString::fromUtf8(accessibleName));
    installDayChartAccessibility();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DayBars::setBars(std::vector<review::DayBar> bars) {
    bars_ = std::move(bars);
    update();
    dayChartChanged(*this);
}

std::uint64_t DayBars::tallest() const {
    std::uint64_t tallest = 0;
    for (const review::DayBar& bar : bars_)
        tallest = std::max(tallest, heightOf(bar));
    return tallest;
}

QRect DayBars::plotArea() const {
    const int axis = fontMetrics().horizontalAdvance(QString::number(tallest())) + 6;
    const int labels = fontMetrics().height() + 2;
    return rect().adjusted(axis, fontMetrics().height() / 2, 0, -labels);
}

QRect DayBars::barColumn(std::size_t bar) const {
    const QRect plot = plotArea();
    const int count = std::max<int>(1, static_cast<int>(bars_.size()));
    const int left = plot.left() + plot.width() * static_cast<int>(bar) / count;
    const int right = plot.left() + plot.width() * (static_cast<int>(bar) + 1) / count;
    return {left, plot.top(), right - left, plot.height()};
}

QString DayBars::toolTipAt(QPoint point) const {
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        if (barColumn(i).contains(point))
            return QString::fromStdString(bars_[i].tip);
    }
    return {};
}

std::size_t DayBars::dayCount() const {
    return bars_.size();
}

QString DayBars::dayText(std::size_t day) const {
    return QString::fromStdString(bars_[day].tip);
}

QRect DayBars::dayRect(std::size_t day) const {
    return barColumn(day);
}

QSize DayBars::sizeHint() const {
    return {520, 8 * fontMetrics().height()};
}

QSize DayBars::minimumSizeHint() const {
    return {300, 8 * fontMetrics().height()};
}

bool DayBars::event(QEvent* event) {
    return showChartToolTip(*this, *event, [this](QPoint point) { return toolTipAt(point); }) ||
           QWidget::event(event);
}

void DayBars::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect plot = plotArea();
    const QColor text = palette().color(QPalette::WindowText);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.setPen(text);
    const std::uint64_t top = tallest();
    painter.drawText(
        QRect(0, plot.top() - fontMetrics().height() / 2, plot.left() - 4, fontMetrics().height()),
        Qt::AlignRight | Qt::AlignVCenter, QString::number(top));
    painter.drawText(QRect(0, plot.bottom() - fontMetrics().height() / 2, plot.left() - 4,
                           fontMetrics().height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const QRect column = barColumn(i);
        const int inset = std::max(1, column.width() / 6);
        if (top > 0) {
            int base = plot.bottom();
            std::uint64_t sum = 0;
            for (std::size_t part = 0; part < bars_[i].parts.size(); ++part) {
                sum += bars_[i].parts[part];
                // Each part ends where the running sum does, so rounding never piles up.
                const int end = plot.bottom() - static_cast<int>(sum * plot.height() / top);
                if (end < base)
                    painter.fillRect(
                        QRect(column.left() + inset, end, column.width() - 2 * inset, base - end),
                        colours_[std::min(part, colours_.size() - 1)]);
                base = end;
            }
        }
        if (!bars_[i].label.empty()) {
            painter.setPen(text);
            painter.drawText(QPoint(column.left(), plot.bottom() + fontMetrics().ascent() + 2),
                             QString::fromStdString(bars_[i].label));
        }
    }
}

} // namespace ui
