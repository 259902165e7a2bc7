#include "Pictures.h"

#include <QGuiApplication>
#include <QPixmapCache>

// The drawings are compiled in: read from the C arrays they are written as, they need no
// resource lookup and no search for image plugins.
#include "pictures/door.xpm"
#include "pictures/handpoint.xpm"
#include "pictures/hozon.xpm"
#include "pictures/program.xpm"
#include "pictures/sakujo.xpm"
#include "pictures/yomikomi.xpm"

namespace ui {
namespace {

QPixmap picture(const char* name, const char* const* drawing) {
    // The program's icon is shown by the application, the main window and the about box; it is
    // decoded once for all three.
    const QString key = QStringLiteral("pictures/") + QLatin1String(name);
    QPixmap decoded;
    if (QPixmapCache::find(key, &decoded))
        return decoded;
    decoded = QPixmap(drawing);
    QPixmapCache::insert(key, decoded);
    return decoded;
}

QPixmap buttonDrawing(ButtonPicture which) {
    switch (which) {
    case ButtonPicture::Hozon:
        return picture("hozon", hozon);
    case ButtonPicture::Yomikomi:
        return picture("yomikomi", yomikomi);
    case ButtonPicture::Sakujo:
        return picture("sakujo", sakujo);
    case ButtonPicture::Close:
        return picture("door", door);
    }
    return {};
}

} // namespace

QPixmap programIcon() {
    return picture("program", program);
}

QSize buttonIconSize(ButtonPicture which) {
    return which == ButtonPicture::Close ? QSize(18, 18) : QSize(16, 16);
}

QIcon buttonIcon(ButtonPicture which) {
    const QPixmap pair = buttonDrawing(which);
    const int width = pair.width() / 2;
    QIcon icon;
    icon.addPixmap(pair.copy(0, 0, width, pair.height()), QIcon::Normal);
    icon.addPixmap(pair.copy(width, 0, width, pair.height()), QIcon::Disabled);
    return icon;
}

QCursor handPointCursor() {
    QPixmap hand = picture("handpoint", handpoint);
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
