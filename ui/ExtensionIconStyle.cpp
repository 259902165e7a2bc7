#include "ExtensionIconStyle.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>
#include <initializer_list>

namespace ui {
namespace {

// The same pictures, at the same sizes, as the common style's own.
QIcon pngIcon(const char* stem, std::initializer_list<int> sizes) {
    QIcon icon;
    for (const int size : sizes) {
        const QString path = QStringLiteral(":/qt-project.org/styles/commonstyle/images/") +
                             QLatin1String(stem) + QString::number(size) + QStringLiteral(".png");
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

QIcon ExtensionIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                       const QWidget* widget) const {
    QIcon icon;
    if (standardIcon == SP_ToolBarHorizontalExtensionButton) {
        const Qt::LayoutDirection direction =
            option != nullptr ? option->direction : QGuiApplication::layoutDirection();
        icon = direction == Qt::RightToLeft ? pngIcon("toolbar-ext-h-rtl-", {8, 16, 32})
                                            : pngIcon("toolbar-ext-h-", {8, 16, 32});
    } else if (standardIcon == SP_ToolBarVerticalExtensionButton) {
        icon = pngIcon("toolbar-ext-v-", {5, 10, 20});
    }
    // Should a Qt build lack the pictures, the platform's style finds its own.
    return icon.isNull() ? QProxyStyle::standardIcon(standardIcon, option, widget) : icon;
}

} // namespace ui
