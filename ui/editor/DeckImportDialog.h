#pragma once

#include "DeckEditorDialogs.h"

#include <QDialog>

class QRadioButton;

namespace deck {
class ImportPreview;
}

namespace ui {

// Shows what an import would give before it is made: the cards as a table (decoded only as
// they scroll into view) and, row by row, what was changed or skipped and why. The user picks
// a new deck or the end of the unlearned cards of the open one.
class DeckImportDialog : public QDialog {
    Q_OBJECT
public:
    DeckImportDialog(const deck::ImportPreview& preview, const QString& sourceName,
                     QWidget* parent);

    deck::EditorDialogs::ImportTarget target() const;

private:
    QRadioButton* newDeck_ = nullptr;
    QRadioButton* append_ = nullptr;
};

} // namespace ui
