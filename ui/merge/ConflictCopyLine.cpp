#include "ConflictCopyLine.h"

#include <QLayout>

namespace ui {

ConflictCopyLine::ConflictCopyLine(QWidget& window)
    : QLabel(&window)
    , window_(window) {
    setObjectName(QStringLiteral("ConflictCopyLine"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMargin(2);
    hide();
    if (window.layout() != nullptr)
        window.layout()->addWidget(this);
}

void ConflictCopyLine::say(const std::string& text) {
    if (text.empty()) {
        if (isVisible() || addedHeight_ > 0) {
            hide();
            window_.resize(window_.width(), window_.height() - addedHeight_);
            addedHeight_ = 0;
        }
        setText({});
        return;
    }
    setText(QString::fromStdString(text));
    // Fixed, so the window's layout gives the designed client area all the room but this.
    const int height = heightForWidth(window_.width());
    setFixedHeight(height);
    if (height != addedHeight_) {
        window_.resize(window_.width(), window_.height() - addedHeight_ + height);
        addedHeight_ = height;
    }
    show();
}

} // namespace ui
