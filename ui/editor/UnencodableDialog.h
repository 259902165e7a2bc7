#pragma once

#include "DeckEditorDialogs.h"

#include <QDialog>

namespace ui {

// The question a save asks when the deck's encoding cannot hold some characters: each listed
// with its code point (and its usual substitute, where there is one). A click on a character
// closes the dialog to go to its cell; the buttons save in UTF-8, take the substitutes as one
// edit, or cancel.
class UnencodableDialog : public QDialog {
    Q_OBJECT
public:
    UnencodableDialog(const QString& text, const QStringList& characters, bool substitutesOffered,
                      QWidget* parent);

    deck::EditorDialogs::UnencodableAnswer answer() const { return answer_; }

private:
    void finishWith(deck::EditorDialogs::UnencodableAnswer answer);

    deck::EditorDialogs::UnencodableAnswer answer_;
};

} // namespace ui
