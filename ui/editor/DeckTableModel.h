#pragma once

#include <QAbstractTableModel>

namespace deck {
class Document;
}

namespace ui {

// The deck's cards as a table of three columns, over a deck::Document that stays the only
// store: a cell is decoded when the view asks for it, so only the rows on screen are decoded,
// and an edit typed into a cell goes to the document as one undoable edit. Rows above the
// boundary (the unlearned cards) are tinted, and a cell the deck's encoding cannot hold is red
// from the moment it is typed; the row just above the boundary says so through BoundaryRole,
// for the delegate that draws the line.
class DeckTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // True on the last unlearned row; on row 0 as well when no card is unlearned, so the line
    // is drawn at the top.
    static constexpr int BoundaryRole = Qt::UserRole + 1;
    enum BoundaryEdge { NoBoundary = 0, BoundaryBelow = 1, BoundaryAbove = 2 };

    explicit DeckTableModel(QObject* parent = nullptr);

    // The document to show; nothing is shown while none is set.
    void setDocument(const deck::Document* document);
    // After an edit of the document: only the rows from firstRow on may have changed, and
    // the number of rows may have changed.
    void documentChanged(int firstRow = 0);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // The user typed or pasted a text into a cell; the window makes the edit.
    void cellTextEntered(int row, int column, const QString& text);

private:
    // False when the deck's encoding cannot hold a character of the cell.
    bool fits(const QModelIndex& index) const;

    const deck::Document* document_ = nullptr;
    int shownRows_ = 0;
};

} // namespace ui
