// The hyperlink label: its pointer, its colours under the mouse, and the shell request it makes
// on every press.
#include "ui/drill/URLLabel.h"

#include "TestRegistry.h"
#include "ui/drill/Fonts.h"

#include <QtTest>
#include <memory>

using ui::TURLLabel;

namespace {

struct ShellRequest {
    QWidget* owner;
    QString operation;
    QString file;
    QString parameters;
    QString directory;
    int showCommand;
};

// A label on a shown window, whose shell requests are written down instead of made.
struct LabelOnWindow {
    QWidget window;
    TURLLabel* label;
    QList<ShellRequest> requests;

    LabelOnWindow() {
        window.resize(300, 120);
        label = new TURLLabel(&window, [this](QWidget* owner, const char* operation,
                                              const QString& file, const QString& parameters,
                                              const QString& directory, int showCommand) {
            requests.append(
                {owner, QString::fromLatin1(operation), file, parameters, directory, showCommand});
            return true;
        });
        label->setText(QStringLiteral("https://pelnaro.example.org/"));
        ui::setFontColour(*label, ui::colours::maroon);
        label->setGeometry(20, 20, 200, 16);
        label->setExecutable(true);
        window.show();
    }

    QColor colour() const { return ui::fontColour(*label); }
    QPoint inside() const { return {5, 5}; }
    QPoint outsideOnWindow() const { return {250, 100}; }
};

} // namespace

class URLLabelTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheHandPointer();
    void colourFollowsTheMouse();
    void releaseAfterDraggingOffShowsTheSavedColour();
    void draggingOffWhilePressedEndsThePushedColour();
    void opensOnEveryPress_data();
    void opensOnEveryPress();
};

void URLLabelTest::showsTheHandPointer() {
    LabelOnWindow fixture;
    QCOMPARE(fixture.label->Cursor(), TURLLabel::kHandPointCursor);
    QCOMPARE(fixture.label->cursor().shape(), Qt::BitmapCursor);
    // On a scaled screen the drawing and its hot spot grow with everything else.
    const qreal ratio = qGuiApp->devicePixelRatio();
    const QPixmap hand = fixture.label->cursor().pixmap();
    QCOMPARE(fixture.label->cursor().hotSpot(), QPoint(qRound(7 * ratio), qRound(1 * ratio)));
    QCOMPARE(hand.size(), QSize(32, 32) * ratio);
    QCOMPARE(hand.deviceIndependentSize(), QSizeF(32, 32));
}

void URLLabelTest::colourFollowsTheMouse() {
    LabelOnWindow fixture;
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));

    QTest::mouseMove(fixture.label, fixture.inside());
    QTRY_COMPARE(fixture.colour(), ui::colours::aqua);
    QTest::mousePress(fixture.label, Qt::LeftButton, {}, fixture.inside());
    QCOMPARE(fixture.colour(), ui::colours::red);
    QTest::mouseRelease(fixture.label, Qt::LeftButton, {}, fixture.inside());
    QCOMPARE(fixture.colour(), ui::colours::aqua);
    QTest::mouseMove(&fixture.window, fixture.outsideOnWindow());
    QTRY_COMPARE(fixture.colour(), ui::colours::maroon);
}

void URLLabelTest::releaseAfterDraggingOffShowsTheSavedColour() {
    LabelOnWindow fixture;
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));

    QTest::mouseMove(fixture.label, fixture.inside());
    QTRY_COMPARE(fixture.colour(), ui::colours::aqua);
    QTest::mousePress(fixture.label, Qt::LeftButton, {}, fixture.inside());
    // The pointer is off the label when the button comes up; the label still gets the release.
    QCursor::setPos(fixture.window.mapToGlobal(fixture.outsideOnWindow()));
    QTest::mouseRelease(fixture.label, Qt::LeftButton, {},
                        fixture.label->mapFromGlobal(QCursor::pos()));
    QCOMPARE(fixture.colour(), ui::colours::maroon);
}

void URLLabelTest::draggingOffWhilePressedEndsThePushedColour() {
    LabelOnWindow fixture;
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    // Through the window, so the events take the way the window system's would, with the label
    // holding the mouse from the press on.
    QWindow* window = fixture.window.windowHandle();
    const QPoint inside = fixture.label->mapTo(&fixture.window, fixture.inside());

    QTest::mouseMove(window, inside);
    QTRY_COMPARE(fixture.colour(), ui::colours::aqua);
    QTest::mousePress(window, Qt::LeftButton, {}, inside);
    QCOMPARE(fixture.colour(), ui::colours::red);
    QTest::mouseMove(window, fixture.outsideOnWindow());
    QCOMPARE(fixture.colour(), ui::colours::maroon);
    QTest::mouseMove(window, inside);
    QCOMPARE(fixture.colour(), ui::colours::aqua);
    // The release asks the screen where the pointer is.
    QCursor::setPos(window->mapToGlobal(inside));
    QTest::mouseRelease(window, Qt::LeftButton, {}, inside);
    QCOMPARE(fixture.colour(), ui::colours::aqua);
    QTest::mouseMove(window, fixture.outsideOnWindow());
    QCOMPARE(fixture.colour(), ui::colours::maroon);
}

void URLLabelTest::opensOnEveryPress_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("hotTrack");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QColor>("colourWhilePressed");

    QTest::newRow("left click") << Qt::LeftButton << false << true << true << 1 << ui::colours::red;
    QTest::newRow("right click") << Qt::RightButton << false << true << true << 1
                                 << ui::colours::red;
    QTest::newRow("middle click") << Qt::MiddleButton << false << true << true << 1
                                  << ui::colours::red;
    QTest::newRow("double click") << Qt::LeftButton << true << true << true << 2
                                  << ui::colours::red;
    QTest::newRow("not executable")
        << Qt::LeftButton << false << false << true << 0 << ui::colours::red;
    QTest::newRow("no hot tracking")
        << Qt::LeftButton << false << true << false << 1 << ui::colours::maroon;
}

void URLLabelTest::opensOnEveryPress() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, doubleClick);
    QFETCH(bool, executable);
    QFETCH(bool, hotTrack);
    QFETCH(int, requests);
    QFETCH(QColor, colourWhilePressed);

    LabelOnWindow fixture;
    fixture.label->setExecutable(executable);
    fixture.label->setHotTrack(hotTrack);
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));

    QTest::mousePress(fixture.label, button, {}, fixture.inside());
    QCOMPARE(fixture.colour(), colourWhilePressed);
    QTest::mouseRelease(fixture.label, button, {}, fixture.inside());
    if (doubleClick) {
        // What Qt delivers for the second click of a double click: the press comes as a
        // double-click event alone, then the release.
        QTest::mouseDClick(fixture.label, button, {}, fixture.inside());
        QTest::mouseRelease(fixture.label, button, {}, fixture.inside());
    }

    QCOMPARE(fixture.requests.size(), requests);
    for (const ShellRequest& request : fixture.requests) {
        QCOMPARE(request.owner, nullptr);
        QCOMPARE(request.operation, "OPEN");
        QCOMPARE(request.file, "https://pelnaro.example.org/");
        QCOMPARE(request.parameters, "");
        QCOMPARE(request.directory, "");
        QCOMPARE(request.showCommand, 5);
    }
}

REGISTER_UI_TEST(URLLabelTest);
#include "URLLabelTest.moc"
