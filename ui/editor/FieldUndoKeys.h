#pragma once

#include <QObject>
#include <functional>

class QLineEdit;

namespace ui {

// Keeps Ctrl+Z and Ctrl+Y in a line edit about the field: the field's own undo and redo of
// what was typed while it has them, else the fallbacks given (which undo or redo the field's
// own edit of the document, if that is the one next), never the window's undo of some other
// change.
class FieldUndoKeys : public QObject {
    Q_OBJECT
public:
    FieldUndoKeys(QLineEdit& field, std::function<void()> undo, std::function<void()> redo);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit& field_;
    std::function<void()> undo_;
    std::function<void()> redo_;
};

} // namespace ui
