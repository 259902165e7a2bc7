#include "ProgramIconTest.h"

#include "ui/common/Pictures.h"

#include <QImage>
#include <QTest>
#include <climits>

namespace {

QImage themeIcon(int size) {
    return QImage(QStringLiteral(PELNARO_HICOLOR_FOLDER "/%1x%1/apps/pelnaro.png").arg(size))
        .convertToFormat(QImage::Format_ARGB32);
}

// The colour of the program icon's own that is nearest to the pixel at a point given on the
// 32 x 32 grid, so the smoothing at the edges of a scaled drawing does not count; transparent
// pixels count as transparent.
QRgb colourOnGrid(const QImage& icon, const QImage& program, double x, double y) {
    const double scale = icon.width() / 32.0;
    const QRgb pixel = icon.pixel(int(x * scale), int(y * scale));
    if (qAlpha(pixel) < 128)
        return 0;
    QRgb nearest = 0;
    int nearestDistance = INT_MAX;
    for (int row = 0; row < program.height(); ++row) {
        for (int column = 0; column < program.width(); ++column) {
            const QRgb own = program.pixel(column, row);
            const int distance = (qRed(own) - qRed(pixel)) * (qRed(own) - qRed(pixel)) +
                                 (qGreen(own) - qGreen(pixel)) * (qGreen(own) - qGreen(pixel)) +
                                 (qBlue(own) - qBlue(pixel)) * (qBlue(own) - qBlue(pixel));
            if (qAlpha(own) >= 128 && distance < nearestDistance) {
                nearest = own;
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

QImage programImage() {
    return ui::programIcon().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void ProgramIconTest::themeIconIsTheProgramIcon() {
    const QImage program = programImage();
    QCOMPARE(program.size(), QSize(32, 32));
    QCOMPARE(themeIcon(32), program);
}

void ProgramIconTest::everySizeIsThePicture_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void ProgramIconTest::everySizeIsThePicture() {
    QFETCH(int, size);
    const QImage icon = themeIcon(size);
    QCOMPARE(icon.size(), QSize(size, size));
    const QImage program = programImage();
    // Points well inside the picture's large parts, which every size must show in the same
    // colour: the front card, the card behind, the star and two transparent corners.
    struct Probe {
        double x, y;
    };
    for (Probe probe : {Probe{4.5, 20.5}, Probe{27.5, 12.5}, Probe{11.5, 15.5}, Probe{0.5, 0.5},
                        Probe{31.5, 31.5}}) {
        const QRgb own = program.pixel(int(probe.x), int(probe.y));
        const QRgb expected = qAlpha(own) < 128 ? 0 : own;
        QCOMPARE(
            QColor::fromRgba(colourOnGrid(icon, program, probe.x, probe.y)).name(QColor::HexArgb),
            QColor::fromRgba(expected).name(QColor::HexArgb));
    }
}
