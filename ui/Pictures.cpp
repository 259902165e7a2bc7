#include "Pictures.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPixmapCache>

static void loadPictureResources() {
    // The pictures live in a static library, whose resources are only registered when asked.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)loaded;
}

namespace ui {
namespace {

QPixmap picture(const char* name) {
    const QString path = QStringLiteral(":/pictures/") + QLatin1String(name);
    // The program's icon is shown by the application, the main window and the about box; it is
    // decoded once for all three.
    QPixmap decoded;
    if (QPixmapCache::find(path, &decoded))
        return decoded;
    loadPictureResources();
    // The format is known: left to guess it, Qt would load every image plugin at start-up.
    QImageReader reader(path, "xpm");
    reader.setAutoDetectImageFormat(false);
    decoded = QPixmap::fromImage(reader.read());
    QPixmapCache::insert(path, decoded);
    return decoded;
}

const char* resourceName(ButtonPicture which) {
    switch (which) {
    case ButtonPicture::Hozon:
        return "hozon.xpm";
    case ButtonPicture::Yomikomi:
        return "yomikomi.xpm";
    case ButtonPicture::Sakujo:
        return "sakujo.xpm";
    case ButtonPicture::Close:
        return "door.xpm";
    }
    return "";
}

} // namespace

QPixmap programIcon() {
    return picture("program.xpm");
}

QSize buttonIconSize(ButtonPicture which) {
    return which == ButtonPicture::Close ? QSize(18, 18) : QSize(16, 16);
}

QIcon buttonIcon(ButtonPicture which) {
    const QPixmap pair = picture(resourceName(which));
    const int width = pair.width() / 2;
    QIcon icon;
    icon.addPixmap(pair.copy(0, 0, width, pair.height()), QIcon::Normal);
    icon.addPixmap(pair.copy(width, 0, width, pair.height()), QIcon::Disabled);
    return icon;
}

QCursor handPointCursor() {
    QPixmap hand = picture("handpoint.xpm");
    // The system draws a cursor in device pixels: on a scaled screen the drawing is enlarged to
    // match, pixel for pixel so its outline stays crisp, or it would shrink beside the text.
    // The hot spot is taken in the drawing's own pixels, so it moves with them.
    const qreal ratio = qGuiApp->devicePixelRatio();
    if (ratio <= 1.0)
        return QCursor(hand, 7, 1);
    hand = hand.scaled(hand.size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    hand.setDevicePixelRatio(ratio);
    return QCursor(hand, qRound(7 * ratio), qRound(1 * ratio));
}

} // namespace ui
