#pragma once

#include <QMessageBox>
#include <QString>
#include <initializer_list>

class QWidget;

namespace ui {

// One button of a question: its text and the role the window system gives it.
struct Choice {
    QString text;
    QMessageBox::ButtonRole role;
};

// Asks a question with buttons of our own words (Qt's standard buttons would follow the
// system's language) and returns the place of the one pressed; Escape and closing the box
// press escapeChoice. Every question the windows ask about a deck goes through here.
int askWithChoices(QWidget& owner, QMessageBox::Icon icon, const QString& title,
                   const QString& text, std::initializer_list<Choice> choices, int defaultChoice,
                   int escapeChoice, const QString& objectName = {});

} // namespace ui
