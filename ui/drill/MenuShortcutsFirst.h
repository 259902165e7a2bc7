#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

namespace ui {

// Lets the window's menu shortcuts win over an edit field's own keys (Ctrl+A, Ctrl+X, Ctrl+E,
// ...), so that every menu shortcut works wherever the focus is. Installed on the edit field;
// which keys are the menu's is left to the window.
class MenuShortcutsFirst : public QObject {
    Q_OBJECT
public:
    MenuShortcutsFirst(QList<QKeySequence> menuShortcuts, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QKeySequence> menuShortcuts_;
};

} // namespace ui
