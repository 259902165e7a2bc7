#include "DeckBoundaryDelegate.h"

#include "DeckTableModel.h"

#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>

namespace ui {

void DeckBoundaryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const int edge = index.data(DeckTableModel::BoundaryRole).toInt();
    if (edge == DeckTableModel::NoBoundary)
        return;
    painter->save();
    painter->setPen(QPen(QColor(200, 0, 0), 3));
    const int y =
        edge == DeckTableModel::BoundaryBelow ? option.rect.bottom() - 1 : option.rect.top() + 1;
    painter->drawLine(option.rect.left(), y, option.rect.right(), y);
    painter->restore();
}

QWidget* DeckBoundaryDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    openEditor_ = editor;
    // Read as the cell it edits: "3 枚目の問題".
    editor->setAccessibleName(
        QString::fromUtf8("%1 枚目の%2")
            .arg(index.row() + 1)
            .arg(index.model()->headerData(index.column(), Qt::Horizontal).toString()));
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        connect(line, &QLineEdit::textEdited, this, [this, line](const QString& text) {
            static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\r|\n"));
            if (!text.contains(lineBreaks))
                return;
            const int cursor = line->cursorPosition();
            QString oneLine = text;
            oneLine.replace(lineBreaks, QStringLiteral(" "));
            line->setText(oneLine);
            line->setCursorPosition(std::min(cursor, static_cast<int>(oneLine.size())));
            emit lineBreaksReplaced();
        });
    }
    return editor;
}

void DeckBoundaryDelegate::commitOpenEditor() {
    if (openEditor_.isNull() || !openEditor_->isVisible())
        return;
    QWidget* editor = openEditor_;
    openEditor_.clear();
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

} // namespace ui
