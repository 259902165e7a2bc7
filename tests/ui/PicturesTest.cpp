// The drawings the program compiles in as pixels are exactly what Qt's own XPM reader makes of
// their text: every button picture in both its states, the program icon and the hand pointer.
#include "ui/common/Pictures.h"

#include "TestRegistry.h"
#include "ui/common/pictures/door.xpm"
#include "ui/common/pictures/handpoint.xpm"
#include "ui/common/pictures/hozon.xpm"
#include "ui/common/pictures/program.xpm"
#include "ui/common/pictures/sakujo.xpm"
#include "ui/common/pictures/yomikomi.xpm"

#include <QIcon>
#include <QImage>
#include <QtTest>

using ui::ButtonPicture;

namespace {

QImage pixels(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage readByQt(const char* const* drawing) {
    return QImage(drawing).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

Q_DECLARE_METATYPE(ButtonPicture)

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void buttonPictureIsItsDrawing_data();
    void buttonPictureIsItsDrawing();
    void programIconAndPointerAreTheirDrawings();
};

void PicturesTest::buttonPictureIsItsDrawing_data() {
    QTest::addColumn<ButtonPicture>("picture");
    QTest::addColumn<QImage>("drawing");
    QTest::newRow("hozon") << ButtonPicture::Hozon << readByQt(hozon);
    QTest::newRow("yomikomi") << ButtonPicture::Yomikomi << readByQt(yomikomi);
    QTest::newRow("sakujo") << ButtonPicture::Sakujo << readByQt(sakujo);
    QTest::newRow("door") << ButtonPicture::Close << readByQt(door);
}

void PicturesTest::buttonPictureIsItsDrawing() {
    QFETCH(ButtonPicture, picture);
    QFETCH(QImage, drawing);
    const QIcon icon = ui::buttonIcon(picture);
    const QSize size(drawing.width() / 2, drawing.height());
    QCOMPARE(pixels(icon.pixmap(size, QIcon::Normal)), drawing.copy(QRect({0, 0}, size)));
    QCOMPARE(pixels(icon.pixmap(size, QIcon::Disabled)),
             drawing.copy(QRect({size.width(), 0}, size)));
}

void PicturesTest::programIconAndPointerAreTheirDrawings() {
    QCOMPARE(pixels(ui::programIcon()), readByQt(program));
    QCOMPARE(pixels(ui::handPointCursor().pixmap()), readByQt(handpoint));
}

REGISTER_UI_TEST(PicturesTest);
#include "PicturesTest.moc"
