#include "WindowRole.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>
#include <QWidget>

namespace ui {
namespace {

QStringList& windowClasses() {
    static QStringList classes;
    return classes;
}

QAccessibleInterface* windowInterface(const QString& key, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->isWindow() || !windowClasses().contains(key))
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void reportAsWindow(const char* className) {
    if (windowClasses().isEmpty())
        QAccessible::installFactory(windowInterface);
    if (!windowClasses().contains(QLatin1String(className)))
        windowClasses() << QLatin1String(className);
}

} // namespace ui
