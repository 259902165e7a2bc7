/*
 * Shows a modal question and turns the pressed button into its position in choices. The buttons
 * are remembered in the order given, since QMessageBox arranges them on screen by role;
 * defaultChoice and escapeChoice count from 0 in that same order.
 */
#include "ChoiceBox.h"

#include <QPushButton>
#include <vector>

namespace ui {

int askWithChoices(QWidget& owner, QMessageBox::Icon icon, const QString& title,
                   const QString& text, std::initializer_list<Choice> choices, int defaultChoice,
                   int escapeChoice, const QString& objectName) {
    QMessageBox box(icon, title, text, QMessageBox::NoButton, &owner);
    box.setTextFormat(Qt::PlainText);
    if (!objectName.isEmpty())
        box.setObjectName(objectName);
    std::vector<QPushButton*> buttons;
    for (const Choice& choice : choices)
        buttons.push_back(box.addButton(choice.text, choice.role));
    // at throws for a position outside choices, so an empty list fails before the box opens.
    box.setDefaultButton(buttons.at(static_cast<std::size_t>(defaultChoice)));
    box.setEscapeButton(buttons.at(static_cast<std::size_t>(escapeChoice)));
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i])
            return static_cast<int>(i);
    }
    return escapeChoice;
}

} // namespace ui
