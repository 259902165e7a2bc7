#include "MenuShortcutsFirst.h"

#include <QKeyEvent>
#include <utility>

namespace ui {

MenuShortcutsFirst::MenuShortcutsFirst(QList<QKeySequence> menuShortcuts, QObject* parent)
    : QObject(parent)
    , menuShortcuts_(std::move(menuShortcuts)) {}

bool MenuShortcutsFirst::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (menuShortcuts_.contains(QKeySequence(key->keyCombination()))) {
            // Left unaccepted, the key goes to the shortcut instead of the edit field.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
