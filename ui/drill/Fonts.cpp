#include "Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QPalette>
#include <QWidget>
#include <utility>

namespace ui {
namespace {

// The face each design face is drawn in, as found by installFontSubstitutions().
QHash<QString, QString>& installedFaces() {
    static QHash<QString, QString> faces;
    return faces;
}

QString firstInstalled(const QStringList& faces, const QStringList& installed) {
    for (const QString& face : faces)
        if (installed.contains(face, Qt::CaseInsensitive))
            return face;
    return {};
}

} // namespace

void installFontSubstitutions() {
    const QString notoCjk = QStringLiteral("Noto Sans CJK JP");
    const std::pair<const char*, QStringList> substitutions[] = {
        {kPGothic, {QStringLiteral("IPAPGothic"), notoCjk}},
        {kGothic, {QStringLiteral("IPAGothic"), notoCjk}},
    };
    const QStringList installed = QFontDatabase::families();
    for (const auto& [face, substitutes] : substitutions) {
        const QString name = QString::fromUtf8(face);
        QFont::insertSubstitutions(name, substitutes);
        const QString drawnIn = firstInstalled(substitutes, installed);
        if (!drawnIn.isEmpty())
            installedFaces().insert(name, drawnIn);
    }
}

QFont designFont(const char* face, int pixelHeight, Weight weight, Slant slant) {
    const QString name = QString::fromUtf8(face);
    // Qt looks a name it does not know up in the system's fallback list before it takes the
    // substitutes, and then looks up the substitute's own fallbacks, twice for every script
    // the text uses; naming the installed face finds it at once. That saves 10 million of the
    // 74 million instructions to the mapped main window.
    QFont font(installedFaces().value(name, name));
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
