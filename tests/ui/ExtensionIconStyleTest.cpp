#include "ui/common/ExtensionIconStyle.h"

#include "TestRegistry.h"

#include <QImage>
#include <QStyleFactory>
#include <QTest>
#include <memory>

class ExtensionIconStyleTest : public QObject {
    Q_OBJECT
private slots:
    void overflowPicturesMatchTheCommonStyle();
};

// The pictures are read late and by hand; they must still be the very ones Qt's own style draws.
void ExtensionIconStyleTest::overflowPicturesMatchTheCommonStyle() {
    ui::ExtensionIconStyle style;
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    QVERIFY(fusion != nullptr);
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        for (const int size : {8, 10, 16, 32}) {
            const QImage ours = style.standardIcon(which).pixmap(size).toImage();
            QVERIFY(!ours.isNull());
            QCOMPARE(ours, fusion->standardIcon(which).pixmap(size).toImage());
        }
    }
}

REGISTER_UI_TEST(ExtensionIconStyleTest);
#include "ExtensionIconStyleTest.moc"
