#pragma once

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

signals:
    void lineBreaksReplaced() const;
};

} // namespace ui
