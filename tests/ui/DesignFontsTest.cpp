#include "TestRegistry.h"
#include "ui/drill/Fonts.h"

#include <QFontInfo>
#include <QTest>

class DesignFontsTest : public QObject {
    Q_OBJECT
private slots:
    void designFacesDrawInTheFaceTheirNamesFind_data();
    void designFacesDrawInTheFaceTheirNamesFind();
};

void DesignFontsTest::designFacesDrawInTheFaceTheirNamesFind_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("P Gothic") << QString::fromUtf8(ui::kPGothic) << "IPAPGothic" << false << false;
    QTest::newRow("P Gothic bold")
        << QString::fromUtf8(ui::kPGothic) << "IPAPGothic" << true << false;
    QTest::newRow("P Gothic bold italic")
        << QString::fromUtf8(ui::kPGothic) << "IPAPGothic" << true << true;
    QTest::newRow("Gothic bold") << QString::fromUtf8(ui::kGothic) << "IPAGothic" << true << false;
}

// A widget is given the installed face by name; it must be the face, weight and slant that Qt
// finds for the design's own face name through the substitutions, so that nothing drawn differs.
void DesignFontsTest::designFacesDrawInTheFaceTheirNamesFind() {
    QFETCH(QString, face);
    QFETCH(QString, installed);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    const QByteArray name = face.toUtf8();
    const QFont ours =
        ui::designFont(name.constData(), 15, bold ? ui::Weight::Bold : ui::Weight::Regular,
                       italic ? ui::Slant::Italic : ui::Slant::Upright);
    QCOMPARE(ours.family(), installed);

    QFont byName(face);
    byName.setPixelSize(15);
    byName.setBold(bold);
    byName.setItalic(italic);
    const QFontInfo drawn(ours);
    const QFontInfo found(byName);
    QCOMPARE(drawn.family(), found.family());
    QCOMPARE(drawn.styleName(), found.styleName());
    QCOMPARE(drawn.bold(), found.bold());
    QCOMPARE(drawn.italic(), found.italic());
    QCOMPARE(drawn.pixelSize(), found.pixelSize());
    QCOMPARE(QFontMetrics(ours).horizontalAdvance(QString::fromUtf8("第 12 問 ﾊﾞｰｼﾞｮﾝ")),
             QFontMetrics(byName).horizontalAdvance(QString::fromUtf8("第 12 問 ﾊﾞｰｼﾞｮﾝ")));
}

REGISTER_UI_TEST(DesignFontsTest);
#include "DesignFontsTest.moc"
