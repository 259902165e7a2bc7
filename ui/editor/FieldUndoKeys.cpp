#include "FieldUndoKeys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

FieldUndoKeys::FieldUndoKeys(QLineEdit& field, std::function<void()> undo,
                             std::function<void()> redo)
    : QObject(&field)
    , field_(field)
    , undo_(std::move(undo))
    , redo_(std::move(redo)) {
    field.installEventFilter(this);
}

bool FieldUndoKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &field_ ||
        (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool undo = key->matches(QKeySequence::Undo);
    const bool redo = key->matches(QKeySequence::Redo) ||
                      key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y);
    if (!undo && !redo)
        return false;
    // Taken from the window's shortcuts, so the key reaches the field.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (undo && field_.isUndoAvailable())
        field_.undo();
    else if (!undo && field_.isRedoAvailable())
        field_.redo();
    else
        (undo ? undo_ : redo_)();
    return true;
}

} // namespace ui
