#pragma once

#include <QColor>

class QComboBox;
class QFontDialog;

namespace ui {

// The colour list that Qt's font dialog lacks: the sixteen colours of the classic font dialog,
// put among the dialog's effects and opening on the colour given. What the chosen colour is
// applied to is left to the caller.
class FontColourChoice {
public:
    FontColourChoice(QFontDialog& dialog, const QColor& current);

    QColor colour() const;

private:
    QComboBox* list_;
};

} // namespace ui
