#pragma once

#include "DeckEditorDialogs.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace deck {
class ImportPreview;
}

namespace ui {

class PreviewModel;

// Shows what an import would give before it is made: the cards as a table (decoded only as
// they scroll into view) and, row by row, what was changed or skipped and why. The user picks
// a new deck or the end of the unlearned cards of the open one. For a package or a database the
// user also picks which fields of its notes become the columns, and the preview follows.
class DeckImportDialog : public QDialog {
    Q_OBJECT
public:
    DeckImportDialog(deck::ImportPreview& preview, const QString& sourceName, QWidget* parent);

    DeckEditorDialogs::ImportTarget target() const;

private:
    QWidget* fieldChoice();
    void chooseFields();
    void showPreview();

    deck::ImportPreview& preview_;
    PreviewModel* model_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* notesTitle_ = nullptr;
    QListWidget* notes_ = nullptr;
    std::array<QComboBox*, 3> fields_{};
    QRadioButton* newDeck_ = nullptr;
    QRadioButton* append_ = nullptr;
    QPushButton* import_ = nullptr;
};

} // namespace ui
