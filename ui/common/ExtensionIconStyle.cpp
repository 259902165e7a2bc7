/*
 * Supplies the icons of the toolbar extension buttons without reading a picture until one is
 * needed, and leaves other icons to the base style. standardIcon picks a file name stem and its
 * sizes and wraps them in an OverflowIconEngine. The first time that engine is asked to paint or
 * for a pixmap or size, icon loads the pictures through pngIcon and keeps them for later calls.
 */
#include "ExtensionIconStyle.h"

#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>
#include <initializer_list>
#include <utility>

namespace ui {
namespace {

// The same pictures, at the same sizes, as the common style's own.
QIcon pngIcon(const QString& stem, const QList<int>& sizes) {
    QIcon icon;
    for (const int size : sizes) {
        // The stem "toolbar-ext-h-" with size 8 gives "toolbar-ext-h-8.png".
        const QString path = QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + stem +
                             QString::number(size) + QStringLiteral(".png");
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        // A picture that cannot be read is left out; if none can, the icon stays null and paints
        // nothing.
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// The overflow button shows only when the window is too narrow for its menu bar, which at the
// designed size it never is; the pictures are read the first time one is drawn.
class OverflowIconEngine : public QIconEngine {
public:
    OverflowIconEngine(QString stem, std::initializer_list<int> sizes)
        : stem_(std::move(stem))
        , sizes_(sizes) {}

    // A copy takes along pictures already loaded; one made earlier loads its own when first used.
    QIconEngine* clone() const override { return new OverflowIconEngine(*this); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }

private:
    const QIcon& icon() {
        if (!loaded_) {
            icon_ = pngIcon(stem_, sizes_);
            // Set even when no picture was found, so a failed load is not repeated at every paint.
            loaded_ = true;
        }
        return icon_;
    }

    QString stem_;
    QList<int> sizes_;
    QIcon icon_;
    bool loaded_ = false;
};

} // namespace

QIcon ExtensionIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                       const QWidget* widget) const {
    if (standardIcon == SP_ToolBarHorizontalExtensionButton) {
        // The horizontal button has separate pictures for right-to-left layouts, the vertical one
        // does not. Without an option the application's own direction decides.
        const Qt::LayoutDirection direction =
            option != nullptr ? option->direction : QGuiApplication::layoutDirection();
        const QString stem = direction == Qt::RightToLeft ? QStringLiteral("toolbar-ext-h-rtl-")
                                                          : QStringLiteral("toolbar-ext-h-");
        // The QIcon takes ownership of the engine.
        return QIcon(new OverflowIconEngine(stem, {8, 16, 32}));
    }
    if (standardIcon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new OverflowIconEngine(QStringLiteral("toolbar-ext-v-"), {5, 10, 20}));
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

} // namespace ui
