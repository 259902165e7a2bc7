#include "Pictures.h"

#include <QImageReader>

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
    loadPictureResources();
    // The format is known: left to guess it, Qt would load every image plugin at start-up.
    QImageReader reader(QStringLiteral(":/pictures/") + QLatin1String(name), "xpm");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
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
    return QCursor(picture("handpoint.xpm"), 7, 1);
}

} // namespace ui
