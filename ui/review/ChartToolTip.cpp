#include "ChartToolTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace ui {

bool showChartToolTip(QWidget& chart, QEvent& event,
                      const std::function<QString(QPoint)>& toolTipAt) {
    if (event.type() != QEvent::ToolTip)
        return false;
    const auto& help = static_cast<const QHelpEvent&>(event);
    const QString tip = toolTipAt(help.pos());
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help.globalPos(), tip, &chart);
    return true;
}

} // namespace ui
