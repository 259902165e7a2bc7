#pragma once

#include "DeckEditorDialogs.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace imports {
class ImportPreview;
}

namespace ui {

class PreviewModel;

// Shows what an import would give before it is made: the cards as a table (decoded only as
// they scroll into view) and, row by row, what was changed or skipped and why, with the
// import's own notes as it gives them. The user says whether the first row names the columns
// (the preview is read again when that changes), and picks a new deck or the end of the
// unlearned cards of the open one. For a package or a database the user picks which fields of its
// notes become the columns instead, and the preview follows.
class DeckImportDialog : public QDialog {
    Q_OBJECT
public:
    DeckImportDialog(imports::ImportPreview& preview, const QString& sourceName, QWidget* parent);

    deck::EditorDialogs::ImportTarget target() const;

private:
    QWidget* fieldChoice();
    void chooseFields();
    void readAgain(bool firstRowIsHeader);
    void showPreview();

    imports::ImportPreview& preview_;
    PreviewModel* model_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* notesTitle_ = nullptr;
    QListWidget* notes_ = nullptr;
    QCheckBox* header_ = nullptr;
    std::array<QComboBox*, 3> fields_{};
    QPushButton* accept_ = nullptr;
    QRadioButton* newDeck_ = nullptr;
    QRadioButton* append_ = nullptr;
};

} // namespace ui
