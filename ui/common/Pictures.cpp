#include "Pictures.h"

#include "XpmDrawing.h"

#include <QGuiApplication>
#include <QImage>

// The drawings are compiled in, as the pixels their XPM text describes: they need no resource
// lookup, no image plugin and no decoding at run time.
#include "pictures/door.xpm"
#include "pictures/handpoint.xpm"
#include "pictures/hozon.xpm"
#include "pictures/program.xpm"
#include "pictures/sakujo.xpm"
#include "pictures/yomikomi.xpm"

namespace ui {
namespace {

constexpr auto kDoor = decodeXpm<door>();
constexpr auto kHandPoint = decodeXpm<handpoint>();
constexpr auto kHozon = decodeXpm<hozon>();
constexpr auto kProgram = decodeXpm<program>();
constexpr auto kSakujo = decodeXpm<sakujo>();
constexpr auto kYomikomi = decodeXpm<yomikomi>();

template <int Width, int Height> QPixmap picture(const XpmDrawing<Width, Height>& drawing) {
    // The image only looks at the compiled-in pixels; the pixmap copies them.
    const QImage pixels(reinterpret_cast<const uchar*>(drawing.pixels.data()), Width, Height,
                        Width * 4, QImage::Format_ARGB32);
    return QPixmap::fromImage(pixels);
}

QPixmap buttonDrawing(ButtonPicture which) {
    switch (which) {
    case ButtonPicture::Hozon:
        return picture(kHozon);
    case ButtonPicture::Yomikomi:
        return picture(kYomikomi);
    case ButtonPicture::Sakujo:
        return picture(kSakujo);
    case ButtonPicture::Close:
        return picture(kDoor);
    }
    return {};
}

} // namespace

QPixmap programIcon() {
    return picture(kProgram);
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
    QPixmap hand = picture(kHandPoint);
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
