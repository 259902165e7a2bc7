#include "RetentionChart.h"

#include "ChartColours.h"
#include "ChartToolTip.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

QString reviewsText(double reviews) {
    return QString::number(reviews, 'f', reviews < 10 ? 1 : 0);
}

} // namespace

RetentionChart::RetentionChart(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("retentionChart"));
    setAccessibleName(QString::fromUtf8("目標の記憶率ごとの 1 日の復習と覚えている割合"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RetentionChart::setView(review::RetentionChartView view) {
    view_ = std::move(view);
    update();
}

void RetentionChart::setChosen(double retention) {
    chosen_ = retention;
    update();
}

double RetentionChart::tallest() const {
    double tallest = 0;
    for (const review::RetentionCost& cost : view_.costs)
        tallest = std::max(tallest, cost.reviewsPerDay);
    return tallest;
}

QRect RetentionChart::plotArea() const {
    const QFontMetrics metrics = fontMetrics();
    const int left = metrics.horizontalAdvance(reviewsText(tallest())) + 6;
    const int right = metrics.horizontalAdvance(QStringLiteral("100%")) + 6;
    const int legend = metrics.height() + 4;
    const int labels = metrics.height() + 2;
    return rect().adjusted(left, legend + metrics.height() / 2, -right, -labels);
}

QRect RetentionChart::barColumn(std::size_t bar) const {
    const QRect plot = plotArea();
    const int count = std::max<int>(1, static_cast<int>(view_.costs.size()));
    const int left = plot.left() + plot.width() * static_cast<int>(bar) / count;
    const int right = plot.left() + plot.width() * (static_cast<int>(bar) + 1) / count;
    return {left, plot.top(), right - left, plot.height()};
}

QSize RetentionChart::sizeHint() const {
    return {480, 11 * fontMetrics().height()};
}

QSize RetentionChart::minimumSizeHint() const {
    return {320, 11 * fontMetrics().height()};
}

bool RetentionChart::event(QEvent* event) {
    return showChartToolTip(*this, *event,
                            [this](QPoint point) {
                                for (std::size_t i = 0; i < view_.tips.size(); ++i)
                                    if (barColumn(i).contains(point))
                                        return QString::fromStdString(view_.tips[i]);
                                return QString();
                            }) ||
           QWidget::event(event);
}

void RetentionChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor text = palette().color(QPalette::WindowText);
    const QFontMetrics metrics = fontMetrics();
    if (!view_.message.empty()) {
        painter.setPen(text);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromStdString(view_.message));
        return;
    }
    const QRect plot = plotArea();
    const QColor barColour = dueColour();
    const QColor lineColour = gradeColour(2);

    // The legend: what the bars and the line are.
    int x = plot.left();
    const int legendY = 0;
    for (const auto& [colour, caption] :
         {std::pair{barColour, QString::fromUtf8("1 日の復習（回、左）")},
          std::pair{lineColour, QString::fromUtf8("覚えている割合（右）")}}) {
        painter.fillRect(
            QRect(x, legendY + metrics.height() / 4, metrics.height() / 2, metrics.height() / 2),
            colour);
        x += metrics.height() / 2 + 4;
        painter.setPen(text);
        painter.drawText(
            QRect(x, legendY, metrics.horizontalAdvance(caption) + 2, metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, caption);
        x += metrics.horizontalAdvance(caption) + 16;
    }

    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.setPen(text);
    const auto leftScale = [&](int y, const QString& label) {
        painter.drawText(QRect(0, y - metrics.height() / 2, plot.left() - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    };
    const auto rightScale = [&](int y, const QString& label) {
        painter.drawText(QRect(plot.right() + 4, y - metrics.height() / 2,
                               width() - plot.right() - 4, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, label);
    };
    const double top = tallest();
    leftScale(plot.top(), reviewsText(top));
    leftScale(plot.bottom(), QStringLiteral("0"));
    // The share remembered lies between half and all: the right scale shows that band.
    constexpr double kLowestShare = 0.5;
    rightScale(plot.top(), QStringLiteral("100%"));
    rightScale(plot.bottom(), QStringLiteral("50%"));

    QPainterPath line;
    for (std::size_t i = 0; i < view_.costs.size(); ++i) {
        const review::RetentionCost& cost = view_.costs[i];
        const QRect column = barColumn(i);
        const int inset = std::max(2, column.width() / 5);
        const bool chosen = std::abs(cost.retention - chosen_) < 0.005;
        if (top > 0) {
            const int height =
                static_cast<int>(std::lround(cost.reviewsPerDay / top * plot.height()));
            QColor colour = barColour;
            if (!chosen)
                colour.setAlpha(150);
            painter.fillRect(QRect(column.left() + inset, plot.bottom() - height,
                                   column.width() - 2 * inset, height),
                             colour);
        }
        const double share =
            std::clamp((cost.remembered - kLowestShare) / (1 - kLowestShare), 0.0, 1.0);
        const QPointF point(column.center().x(), plot.bottom() - share * plot.height());
        if (i == 0)
            line.moveTo(point);
        else
            line.lineTo(point);
        QFont font = painter.font();
        font.setBold(chosen);
        painter.setFont(font);
        painter.setPen(text);
        painter.drawText(QRect(column.left(), plot.bottom() + 2, column.width(), metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(view_.labels[i]));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(lineColour, 2));
    painter.drawPath(line);
    painter.setBrush(lineColour);
    for (int i = 0; i < line.elementCount(); ++i)
        painter.drawEllipse(QPointF(line.elementAt(i)), 3, 3);
}

} // namespace ui
