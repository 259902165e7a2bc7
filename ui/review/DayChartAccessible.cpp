// The charts' days as accessible children: Qt's accessibility knows a widget only as a whole,
// so each chart gets an interface of its own whose children are its days.
#include "DayChart.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace ui {
namespace {

DayChart* dayChartOf(QObject* object) {
    return dynamic_cast<DayChart*>(object);
}

class DayAccessible : public QAccessibleInterface {
public:
    DayAccessible(QWidget* chart, std::size_t day)
        : chart_(chart)
        , day_(day) {}

    bool isValid() const override {
        const DayChart* chart = chart_ ? dayChartOf(chart_) : nullptr;
        return chart != nullptr && day_ < chart->dayCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return chart_ ? chart_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return chart_ ? QAccessible::queryAccessibleInterface(chart_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name || !isValid())
            return {};
        return dayChartOf(chart_)->dayText(day_);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect local = dayChartOf(chart_)->dayRect(day_);
        return {chart_->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !chart_ || !chart_->isVisible();
        return state;
    }

    std::size_t day() const { return day_; }

private:
    QPointer<QWidget> chart_;
    std::size_t day_;
};

// The chart as a list of its days.
class DayChartAccessible : public QAccessibleWidget {
public:
    explicit DayChartAccessible(QWidget* chart)
        : QAccessibleWidget(chart, QAccessible::List) {}

    ~DayChartAccessible() override {
        for (QAccessible::Id id : days_) {
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    // None once the chart is being taken down, its days gone with it.
    int childCount() const override {
        const DayChart* chart = dayChartOf(widget());
        return chart != nullptr ? static_cast<int>(chart->dayCount()) : 0;
    }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        const auto day = static_cast<std::size_t>(index);
        if (day >= days_.size())
            days_.resize(day + 1, 0);
        // Made when first asked for, kept by Qt's register until the chart goes.
        if (days_[day] == 0)
            days_[day] = QAccessible::registerAccessibleInterface(new DayAccessible(widget(), day));
        return QAccessible::accessibleInterface(days_[day]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* day = dynamic_cast<const DayAccessible*>(child);
        return day != nullptr && day->parent() == this ? static_cast<int>(day->day()) : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint point = widget()->mapFromGlobal(QPoint(x, y));
        const DayChart* chart = dayChartOf(widget());
        for (int day = 0; day < childCount(); ++day) {
            if (chart->dayRect(static_cast<std::size_t>(day)).contains(point))
                return child(day);
        }
        return nullptr;
    }

private:
    mutable std::vector<QAccessible::Id> days_;
};

QAccessibleInterface* dayChartFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || dayChartOf(widget) == nullptr)
        return nullptr;
    return new DayChartAccessible(widget);
}

} // namespace

void installDayChartAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(dayChartFactory);
        return true;
    }();
    (void)installed;
}

void dayChartChanged(QWidget& chart) {
    QAccessibleEvent changed(&chart, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&changed);
}

} // namespace ui
