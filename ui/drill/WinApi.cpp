#include "WinApi.h"

#include "drill/DrillDialogs.h"
#include "ui/common/Pictures.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <cstring>
#include <utility>
#include <vector>

namespace ui {
namespace {

struct ButtonChoice {
    QMessageBox::StandardButton button;
    const char* text;
    int code;
};

// The buttons of each type, in the order they stand, with the texts a Japanese desktop gives them.
std::vector<ButtonChoice> buttonsOf(unsigned type) {
    const ButtonChoice cancel{QMessageBox::Cancel, "キャンセル", drill::IDCANCEL};
    if ((type & 0x0F) == drill::MB_RETRYCANCEL)
        return {{QMessageBox::Retry, "再試行(&R)", drill::IDRETRY}, cancel};
    return {{QMessageBox::Yes, "はい(&Y)", drill::IDYES},
            {QMessageBox::No, "いいえ(&N)", drill::IDNO},
            cancel};
}

} // namespace

int MessageBoxA(QWidget* owner, const QString& text, const QString& caption, unsigned type) {
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(QMessageBox::NoIcon);

    const std::vector<ButtonChoice> choices = buttonsOf(type);
    QMessageBox::StandardButtons buttons;
    for (const ButtonChoice& choice : choices)
        buttons |= choice.button;
    box.setStandardButtons(buttons);
    for (const ButtonChoice& choice : choices)
        box.button(choice.button)->setText(QString::fromUtf8(choice.text));
    box.setDefaultButton(choices.front().button);
    box.setEscapeButton(choices.back().button);

    box.exec();
    QAbstractButton* pressed = box.clickedButton();
    for (const ButtonChoice& choice : choices) {
        if (pressed == box.button(choice.button))
            return choice.code;
    }
    return choices.back().code;
}

bool ShellExecuteA(QWidget* /*owner*/, const char* operation, const QString& file,
                   const QString& /*parameters*/, const QString& /*directory*/,
                   int /*showCommand*/) {
    if (operation == nullptr || std::strcmp(operation, "OPEN") != 0)
        return false;
    return QDesktopServices::openUrl(QUrl::fromUserInput(file));
}

QCursor LoadCursorA(const char* resourceName) {
    if (resourceName != nullptr && std::strcmp(resourceName, "HANDPOINT") == 0)
        return handPointCursor();
    return QCursor(Qt::ArrowCursor);
}

QPoint GetCursorPos() {
    return QCursor::pos();
}

bool PtInRect(const QRect& rect, const QPoint& point) {
    return rect.contains(point);
}

} // namespace ui
