#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace ui {

// Draws the cells as usual and the unlearned boundary as a red line between the last
// unlearned card and the first learned one. The cell editor takes one line: a pasted line
// break becomes a space at once, and lineBreaksReplaced() tells the window to say so.
class DeckBoundaryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

    // Hands the text of a cell editor still open to the model and closes it, as leaving the
    // cell would; for a command (save, undo) that must see what was typed.
    void commitOpenEditor();

signals:
    void lineBreaksReplaced() const;

private:
    mutable QPointer<QWidget> openEditor_;
};

} // namespace ui
