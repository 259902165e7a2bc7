// The error box: its text, caption and icon, memory exhaustion, and one box at a time.
#include "ui/common/ErrorBox.h"

#include "ModalScript.h"
#include "TestRegistry.h"
#include "core/Errors.h"

#include <QtTest>
#include <new>
#include <stdexcept>

Q_DECLARE_METATYPE(std::exception_ptr)

class ErrorBoxTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheMessageWithItsPeriod_data();
    void showsTheMessageWithItsPeriod();
    void aSecondErrorWhileTheBoxIsOpenStacksNoBox();
    void anErrorThatEscapesAnEventReachesTheBox();
};

void ErrorBoxTest::showsTheMessageWithItsPeriod_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("text");

    QTest::newRow("file-open error gets a period")
        << std::make_exception_ptr(core::EFOpenError("a.dat")) << "ﾌｧｲﾙ a.dat は開けません.";
    QTest::newRow("ends in a bracket, below the period")
        << std::make_exception_ptr(core::EStringListError(7))
        << "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (7)";
    QTest::newRow("ends in a period already")
        << std::make_exception_ptr(std::runtime_error("done.")) << "done.";
    QTest::newRow("ends in a comma, below the period")
        << std::make_exception_ptr(std::runtime_error("a,")) << "a,";
    QTest::newRow("ends in a slash, above the period")
        << std::make_exception_ptr(std::runtime_error("a/")) << "a/.";
    QTest::newRow("empty message stays empty")
        << std::make_exception_ptr(std::runtime_error("")) << "";
    QTest::newRow("memory exhausted")
        << std::make_exception_ptr(std::bad_alloc()) << "ﾒﾓﾘが不足しています.";
}

void ErrorBoxTest::showsTheMessageWithItsPeriod() {
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, text);

    ui::ErrorBox box(QStringLiteral("Pelnaro"));
    ModalScript script;
    bool wasOpen = false;
    script.then<QMessageBox>([&](QMessageBox& shown) {
        wasOpen = box.isOpen();
        QCOMPARE(shown.windowTitle(), "Pelnaro");
        QCOMPARE(shown.icon(), QMessageBox::Critical);
        QCOMPARE(shown.textFormat(), Qt::PlainText);
        QCOMPARE(shown.buttons().size(), 1);
        QCOMPARE(shown.text(), text);
        press(shown, QMessageBox::Ok);
    });
    box.report(error);

    QVERIFY(script.finished());
    QVERIFY(wasOpen);
    QVERIFY(!box.isOpen());
}

void ErrorBoxTest::aSecondErrorWhileTheBoxIsOpenStacksNoBox() {
    ui::ErrorBox box(QStringLiteral("Pelnaro"));
    ErrorBoxRecorder recorder(100);
    recorder.beforeClosing = [&box](QMessageBox&) {
        box.report(std::make_exception_ptr(std::runtime_error("second")));
    };
    box.report(std::make_exception_ptr(std::runtime_error("first")));

    QCOMPARE(recorder.texts, QStringList{"first."});
    QCOMPARE(recorder.mostOpenAtOnce, 1);
}

namespace {

// An object whose event handler fails the way an unexpected error would.
class FailingReceiver : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw core::EStringListError(4);
        return QObject::event(event);
    }
};

} // namespace

void ErrorBoxTest::anErrorThatEscapesAnEventReachesTheBox() {
    FailingReceiver receiver;
    ErrorBoxRecorder recorder;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &event);

    QCOMPARE(recorder.texts, QStringList{"ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (4)"});
    QCOMPARE(recorder.captions, QStringList{"Pelnaro"});
}

REGISTER_UI_TEST(ErrorBoxTest);
#include "ErrorBoxTest.moc"
