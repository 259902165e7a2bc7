#include "AccessibilityTest.h"

#include "WindowFixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

QByteArray twoCardDeck() {
    return "Deck title\r\n2\r\n12\r\n"
           "He is too young to drive.\r\n彼は若すぎて運転できない。\r\ntoo ... to\r\n"
           "It is important to read.\r\n読むことは大切だ。\r\nIt ... to\r\n";
}

QString accessibleText(QObject& object, QAccessible::Text kind) {
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(&object);
    return interface != nullptr ? interface->text(kind) : QStringLiteral("<no interface>");
}

bool accessiblyVisible(QObject& object) {
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(&object);
    return interface != nullptr && !interface->state().invisible;
}

bool hasMnemonic(const QString& caption) {
    return !QKeySequence::mnemonic(caption).isEmpty();
}

} // namespace

void AccessibilityTest::mainWindowIsReadAsAnApplicationWindow() {
    WindowFixture fixture;
    fixture.form().show();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&fixture.form());
    QVERIFY(window != nullptr);
    QCOMPARE(window->role(), QAccessible::Window);
    // Its parts keep their own roles.
    QCOMPARE(QAccessible::queryAccessibleInterface(&fixture.widget<QLabel>("nmon"))->role(),
             QAccessible::StaticText);
}

void AccessibilityTest::boxesAreReadAsTheCardShows() {
    WindowFixture fixture;
    fixture.form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.form()));
    fixture.write("deck.dat", twoCardDeck());
    fixture.load("deck.dat");
    fixture.form().SusumeruClick();
    auto& question = fixture.widget<QLabel>("Label6");
    auto& answer = fixture.widget<QLabel>("Label9");
    auto& explanation = fixture.widget<QLabel>("Label1");

    QVERIFY(accessiblyVisible(question));
    QCOMPARE(accessibleText(question, QAccessible::Name), QString("He is too young to drive."));
    QCOMPARE(accessibleText(fixture.widget<QLabel>("Label4"), QAccessible::Name),
             QString("第 1 問"));
    QCOMPARE(accessibleText(fixture.widget<QLabel>("nmon"), QAccessible::Name), QString("未修 2"));
    // Hidden boxes are hidden from the reader too, until the reveal buttons show them.
    QVERIFY(!accessiblyVisible(answer));
    QVERIFY(!accessiblyVisible(explanation));
    fixture.form().MiruClick();
    fixture.form().Button2Click();
    QVERIFY(accessiblyVisible(answer));
    QVERIFY(accessiblyVisible(explanation));
    QCOMPARE(accessibleText(answer, QAccessible::Name), QString("彼は若すぎて運転できない。"));
    QCOMPARE(accessibleText(explanation, QAccessible::Name), QString("too ... to"));
    QCOMPARE(fixture.unexpectedBoxes(), QStringList());
}

void AccessibilityTest::nextCardIsReadAfterNext() {
    WindowFixture fixture;
    fixture.write("deck.dat", twoCardDeck());
    fixture.load("deck.dat");
    fixture.form().SusumeruClick();
    fixture.form().SusumeruClick();

    QCOMPARE(accessibleText(fixture.widget<QLabel>("Label6"), QAccessible::Name),
             QString("It is important to read."));
    QCOMPARE(accessibleText(fixture.widget<QLabel>("Label9"), QAccessible::Name),
             QString("読むことは大切だ。"));
    QCOMPARE(accessibleText(fixture.widget<QLabel>("Label4"), QAccessible::Name),
             QString("第 2 問"));
    QCOMPARE(fixture.unexpectedBoxes(), QStringList());
}

void AccessibilityTest::boxesAndCountersAreToldApart() {
    WindowFixture fixture;
    QSet<QString> descriptions;
    for (const char* name : {"Label6", "Label9", "Label1", "Label4", "nmon", "kmon", "zmon"}) {
        auto& label = fixture.widget<QLabel>(name);
        const QString description = accessibleText(label, QAccessible::Description);
        QVERIFY2(!description.isEmpty(), name);
        QVERIFY2(!descriptions.contains(description), qPrintable(description));
        descriptions.insert(description);
        QCOMPARE(QAccessible::queryAccessibleInterface(&label)->role(), QAccessible::StaticText);
    }
}

void AccessibilityTest::buttonsAreToldApart() {
    WindowFixture fixture;
    QSet<QString> names;
    const QList<QPushButton*> buttons = fixture.form().findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 10);
    for (QPushButton* button : buttons) {
        const QString name = accessibleText(*button, QAccessible::Name);
        QVERIFY2(!name.isEmpty(), qPrintable(button->objectName()));
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
        QCOMPARE(QAccessible::queryAccessibleInterface(button)->role(), QAccessible::Button);
    }
}

void AccessibilityTest::everyCommandHasAKeyboardPath_data() {
    QTest::addColumn<QStringList>("controls");

    // Each command with the buttons and menu items that fire it.
    QTest::newRow("next card") << QStringList{"Susumeru", "K12"};
    QTest::newRow("previous card") << QStringList{"Modoru"};
    QTest::newRow("first card") << QStringList{"K5"};
    QTest::newRow("random order") << QStringList{"N4"};
    QTest::newRow("load") << QStringList{"Yomikomi", "Open1"};
    QTest::newRow("save") << QStringList{"Hozon", "K2"};
    QTest::newRow("memorised") << QStringList{"Sakujo"};
    QTest::newRow("view mode") << QStringList{"Button1", "K8"};
    QTest::newRow("reveal answer") << QStringList{"Miru"};
    QTest::newRow("reveal explanation") << QStringList{"Button2"};
    QTest::newRow("swap") << QStringList{"Button6", "K4"};
    QTest::newRow("auto-advance toggle") << QStringList{"BitBtn2"};
    QTest::newRow("auto-advance on") << QStringList{"N2"};
    QTest::newRow("auto-advance off") << QStringList{"N3"};
    QTest::newRow("font of box 1") << QStringList{"K10"};
    QTest::newRow("font of box 2") << QStringList{"K11"};
    QTest::newRow("font of box 3") << QStringList{"K1"};
    QTest::newRow("exit") << QStringList{"Exit1", "BitBtn1"};
    QTest::newRow("about box") << QStringList{"K7"};
}

void AccessibilityTest::everyCommandHasAKeyboardPath() {
    QFETCH(QStringList, controls);
    WindowFixture fixture;
    QMenuBar* menuBar = fixture.form().findChild<QMenuBar*>("MainMenu1");
    // Once one menu is open from the keyboard, the arrow keys reach every other one.
    bool someMenuOpensFromTheKeyboard = false;
    for (const QAction* title : menuBar->actions())
        someMenuOpensFromTheKeyboard |= hasMnemonic(title->text());

    QStringList paths;
    for (const QString& name : controls) {
        if (auto* button = fixture.form().findChild<QPushButton*>(name)) {
            if (button->focusPolicy() & Qt::TabFocus)
                paths << name + " is a tab stop";
            if (hasMnemonic(button->text()) || !button->shortcut().isEmpty())
                paths << name + " has a key";
        } else if (auto* action = fixture.form().findChild<QAction*>(name)) {
            if (!action->shortcut().isEmpty())
                paths << name + " has a shortcut";
            for (const QObject* widget : action->associatedObjects()) {
                const auto* menu = qobject_cast<const QMenu*>(widget);
                if (menu != nullptr && menuBar->actions().contains(menu->menuAction()) &&
                    someMenuOpensFromTheKeyboard)
                    paths << name + " is in " + menu->title();
            }
        } else {
            QFAIL(qPrintable("no control " + name));
        }
    }
    QVERIFY2(!paths.isEmpty(), qPrintable(controls.join(", ") + " cannot be reached"));
}

void AccessibilityTest::menusWithoutMnemonicsAreReachedWithArrowKeys() {
    WindowFixture fixture;
    ui::TForm1& form = fixture.form();
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy aboutBoxRequests(&form, &ui::TForm1::aboutBoxRequested);

    QTest::keyClick(&form, Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), form.findChild<QMenu*>("File1"));
    // Left from the first menu wraps round to the last one, which has no mnemonic of its own.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Left);
    QTRY_COMPARE(QApplication::activePopupWidget(), form.findChild<QMenu*>("K6"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Left);
    QTRY_COMPARE(QApplication::activePopupWidget(), form.findChild<QMenu*>("K9"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QTRY_COMPARE(QApplication::activePopupWidget(), form.findChild<QMenu*>("K6"));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu->activeAction() == nullptr)
        QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_COMPARE(aboutBoxRequests.count(), 1);
    QCOMPARE(fixture.unexpectedBoxes(), QStringList());
}

void AccessibilityTest::controlsAreReadByWhatTheyDo() {
    WindowFixture fixture;
    auto& next = fixture.widget<QPushButton>("Susumeru");
    auto& period = fixture.widget<QComboBox>("ComboBox1");

    QCOMPARE(accessibleText(next, QAccessible::Name), QString("次の問題へ進む"));
    QCOMPARE(accessibleText(*period.lineEdit(), QAccessible::Name),
             QString("自動表示の間隔（秒）"));
    // What is drawn stays as designed.
    QCOMPARE(next.text(), QString(">>"));
    QCOMPARE(period.currentText(), QString("5"));
}

void AccessibilityTest::periodBoxIsReachedWithAltT() {
    WindowFixture fixture;
    ui::TForm1& form = fixture.form();
    const QKeySequence altT(Qt::ALT | Qt::Key_T);
    // No designed key is taken: no shortcut, and no mnemonic of a menu title or button.
    for (const QAction* item : form.findChildren<QAction*>()) {
        QVERIFY2(item->shortcut() != altT, qPrintable(item->objectName()));
        if (form.findChild<QMenuBar*>("MainMenu1")->actions().contains(item))
            QVERIFY2(QKeySequence::mnemonic(item->text()) != altT, qPrintable(item->text()));
    }
    for (const QPushButton* button : form.findChildren<QPushButton*>())
        QVERIFY2(QKeySequence::mnemonic(button->text()) != altT, qPrintable(button->text()));

    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto& period = fixture.widget<QComboBox>("ComboBox1");
    QTest::keyClick(&form, Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(period.hasFocus());
    // The period is selected, so typing replaces it.
    QTest::keyClicks(period.lineEdit(), "8");
    QCOMPARE(period.currentText(), QString("8"));
    QCOMPARE(fixture.unexpectedBoxes(), QStringList());
}
