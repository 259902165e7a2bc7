#include "ErrorBox.h"

#include "ErrorText.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <cstdio>
#include <utility>

namespace ui {

ErrorBox::ErrorBox(QString caption)
    : caption_(std::move(caption)) {}

void ErrorBox::report(std::exception_ptr error) noexcept {
    try {
        const QString text = QString::fromStdString(withClosingPeriod(messageOf(std::move(error))));
        if (open_) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(caption_), qPrintable(text));
            return;
        }
        show(text);
    } catch (...) {
        // Not even the box could be shown (memory is gone); the log is all that is left.
        std::fputs("error box could not be shown\n", stderr);
        open_ = false;
    }
}

void ErrorBox::show(const QString& text) {
    // A control that holds the mouse would keep it while the box wants the user's click.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    QMessageBox box;
    box.setWindowTitle(caption_);
    box.setIcon(QMessageBox::Critical);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);

    open_ = true;
    box.exec();
    open_ = false;
}

} // namespace ui
