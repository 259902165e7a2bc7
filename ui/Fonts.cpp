#include "Fonts.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace ui {

void installFontSubstitutions() {
    const QString notoCjk = QStringLiteral("Noto Sans CJK JP");
    QFont::insertSubstitutions(QString::fromUtf8(kPGothic),
                               {QStringLiteral("IPAPGothic"), notoCjk});
    QFont::insertSubstitutions(QString::fromUtf8(kGothic), {QStringLiteral("IPAGothic"), notoCjk});
}

QFont designFont(const char* face, int pixelHeight, Weight weight, Slant slant) {
    QFont font(QString::fromUtf8(face));
    font.setPixelSize(pixelHeight);
    font.setBold(weight == Weight::Bold);
    font.setItalic(slant == Slant::Italic);
    return font;
}

void setFontColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    // A disabled control keeps the style's grey, so that it still looks disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, colour);
        palette.setColor(group, QPalette::ButtonText, colour);
        palette.setColor(group, QPalette::Text, colour);
    }
    widget.setPalette(palette);
}

QColor fontColour(const QWidget& widget) {
    return widget.palette().color(QPalette::Active, QPalette::WindowText);
}

QColor windowTextColour() {
    return QApplication::palette().color(QPalette::WindowText);
}

} // namespace ui
