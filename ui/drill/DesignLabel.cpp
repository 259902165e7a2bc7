#include "DesignLabel.h"

#include "Fonts.h"

#include <QLabel>

namespace ui {

QLabel* designLabel(QWidget* parent, const char* name, const char* caption, const QFont& font,
                    const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font);
    setFontColour(*label, colour);
    label->setText(QString::fromUtf8(caption));
    return label;
}

} // namespace ui
