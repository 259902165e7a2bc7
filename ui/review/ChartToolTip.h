#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class QEvent;
class QWidget;

namespace ui {

// Answers a chart's tooltip event with what its point says, and hides any tip shown where it
// says nothing, so a tip never lingers off the marks. Gives whether the event was a tooltip's.
bool showChartToolTip(QWidget& chart, QEvent& event,
                      const std::function<QString(QPoint)>& toolTipAt);

} // namespace ui
