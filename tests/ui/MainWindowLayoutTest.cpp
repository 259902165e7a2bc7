// The main window as designed: controls, menus, keyboard order, pictures.
#include "ProgramWithDeck.h"
#include "StartedProgram.h"
#include "TestRegistry.h"
#include "ui/PelnaroApplication.h"
#include "ui/Program.h"
#include "ui/drill/Fonts.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

using ui::Program;

namespace {

QString describeFont(const QFont& font) {
    return QStringLiteral("%1 %2px%3%4")
        .arg(font.family())
        .arg(font.pixelSize())
        .arg(font.bold() ? QStringLiteral(" bold") : QString())
        .arg(font.italic() ? QStringLiteral(" italic") : QString());
}

} // namespace

class MainWindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void controlsStandAsDesigned_data();
    void controlsStandAsDesigned();
    void menusAsDesigned_data();
    void menusAsDesigned();
    void windowAsDesigned();
    void countersShowEveryDigit_data();
    void countersShowEveryDigit();
    void tabVisitsTheTabStopsInOrder();
};

void MainWindowLayoutTest::controlsStandAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QSize>("size"); // empty for labels that size themselves
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("enabled");

    // The widgets wear the installed face each design face is drawn in.
    const QString pGothic = ui::designFont(ui::kPGothic, 12).family();
    const QString gothic = ui::designFont(ui::kGothic, 12).family();
    const QString window = pGothic + " 12px";
    const QSize selfSized;
    using namespace ui::colours;

    QTest::newRow("Label4") << "Label4" << QPoint(450, 4) << selfSized << "第   問"
                            << pGothic + " 15px bold" << navy << "" << true << true;
    QTest::newRow("nmon") << "nmon" << QPoint(451, 25) << selfSized << "000"
                          << pGothic + " 15px bold" << red << "" << true << true;
    QTest::newRow("kmon") << "kmon" << QPoint(451, 45) << selfSized << "000"
                          << pGothic + " 15px bold" << green << "" << true << true;
    QTest::newRow("zmon") << "zmon" << QPoint(451, 64) << selfSized << "000"
                          << pGothic + " 15px bold" << olive << "" << true << true;
    QTest::newRow("Label6") << "Label6" << QPoint(6, 5) << QSize(424, 77) << "Prompt"
                            << gothic + " 19px bold" << black << "" << true << true;
    QTest::newRow("Label9") << "Label9" << QPoint(6, 5) << QSize(424, 77) << "構文"
                            << pGothic + " 16px bold" << black << "" << false << true;
    QTest::newRow("Label1") << "Label1" << QPoint(8, 6) << QSize(419, 67) << "解説"
                            << pGothic + " 15px" << navy << "" << false << true;
    QTest::newRow("BitBtn2") << "BitBtn2" << QPoint(447, 120) << QSize(75, 26) << "Timer" << window
                             << maroon << "自動表示タイマー" << true << false;
    QTest::newRow("Button6") << "Button6" << QPoint(447, 150) << QSize(75, 26) << "英和／和英"
                             << window << maroon << "英和・和英の切替えをします。" << true << true;
    QTest::newRow("Button1") << "Button1" << QPoint(447, 180) << QSize(75, 26) << "表示切替"
                             << window << maroon << "" << true << true;
    QTest::newRow("Miru") << "Miru" << QPoint(447, 209) << QSize(75, 26) << "正解表示" << window
                          << maroon << "正解を見ますか。" << true << true;
    QTest::newRow("Button2") << "Button2" << QPoint(447, 239) << QSize(75, 26) << "解説表示"
                             << window << maroon << "" << true << true;
    QTest::newRow("BitBtn1") << "BitBtn1" << QPoint(6, 281) << QSize(86, 30) << "閉じる(&C)"
                             << window << maroon << "" << true << true;
    QTest::newRow("Hozon") << "Hozon" << QPoint(97, 281) << QSize(86, 30) << "保存" << window
                           << maroon << "記憶完了の操作をしたら、終了前に必ず保存。" << true
                           << true;
    QTest::newRow("Yomikomi") << "Yomikomi" << QPoint(187, 281) << QSize(86, 30) << "読込" << window
                              << maroon << "最初に、問題ファイルを読み込んで下さい" << true << true;
    QTest::newRow("Sakujo") << "Sakujo" << QPoint(278, 281) << QSize(86, 30) << "記憶完了" << window
                            << maroon << "" << true << true;
    QTest::newRow("Susumeru") << "Susumeru" << QPoint(380, 281) << QSize(140, 30) << ">>"
                              << pGothic + " 19px bold" << green << "次へ進みます。" << true
                              << false;
    QTest::newRow("Panel4") << "Panel4" << QPoint(4, 315) << QSize(518, 21) << "Soranoki Free Soft "
                            << pGothic + " 12px bold italic" << teal << "" << true << true;
    QTest::newRow("ComboBox1") << "ComboBox1" << QPoint(454, 95) << QSize(65, 20) << "5" << window
                               << maroon << "タイマー秒数設定" << true << true;
    QTest::newRow("Panel1") << "Panel1" << QPoint(4, 3) << QSize(436, 88) << "" << window << maroon
                            << "" << true << true;
    QTest::newRow("Panel2") << "Panel2" << QPoint(4, 96) << QSize(436, 88) << "" << window << maroon
                            << "" << true << true;
    QTest::newRow("Panel3") << "Panel3" << QPoint(4, 188) << QSize(436, 80) << "" << window
                            << maroon << "" << true << true;
}

void MainWindowLayoutTest::controlsStandAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QPoint, place);
    QFETCH(QSize, size);
    QFETCH(QString, text);
    QFETCH(QString, font);
    QFETCH(QColor, colour);
    QFETCH(QString, hint);
    QFETCH(bool, shown);
    QFETCH(bool, enabled);

    StartedProgram started;
    QWidget& control = started.find<QWidget>(name.toLatin1().constData());
    QCOMPARE(control.pos(), place);
    if (!size.isEmpty())
        QCOMPARE(control.size(), size);
    else
        QCOMPARE(control.size(), control.sizeHint());
    QString shownText;
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        shownText = label->text();
        QCOMPARE(label->textFormat(), Qt::PlainText);
    } else if (auto* button = qobject_cast<QPushButton*>(&control)) {
        shownText = button->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(&control)) {
        shownText = combo->currentText();
    }
    QCOMPARE(shownText, text);
    QCOMPARE(describeFont(control.font()), font);
    QCOMPARE(ui::fontColour(control), colour);
    QCOMPARE(control.toolTip(), hint);
    QCOMPARE(!control.isHidden(), shown);
    QCOMPARE(control.isEnabled(), enabled);
}

void MainWindowLayoutTest::menusAsDesigned_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("shortcuts");
    QTest::addColumn<QList<bool>>("enabled");

    // The designed items first; the deck editor's item comes after them.
    QTest::newRow("File1") << "File1"
                           << "ファイル (&F)"
                           << QStringList{"Open1", "K2", "K3", "N1", "Exit1", "DeckEditorItem"}
                           << QStringList{"&Load", "&Save", "&Edit",
                                          "",      "終了",  "デッキ編集(&D)..."}
                           << QStringList{"Ctrl+L", "Ctrl+S", "Ctrl+E",
                                          "",       "Ctrl+X", "Ctrl+Shift+E"}
                           << QList<bool>{true, true, true, false, true, true};
    QTest::newRow("K13")
        << "K13"
        << "操 作 (&Q) " << QStringList{"Modoru", "K12", "K8", "K4", "K5", "N2", "N3", "N4"}
        << QStringList{"戻る",         "進む",         "表示切替",     "英和／和英切替え",
                       "問題の最初へ", "タイマー始動", "タイマー解除", "ランダム表示"}
        << QStringList{"Ctrl+R", "Ctrl+D", "Ctrl+A", "Ctrl+W", "Ctrl+G", "", "", ""}
        << QList<bool>{false, true, true, true, true, false, false, true};
    QTest::newRow("K9") << "K9"
                        << "フォント" << QStringList{"K10", "K11", "K1"}
                        << QStringList{"ボックス １", "ボックス ２", "ボックス ３"}
                        << QStringList{"", "", ""} << QList<bool>{true, true, true};
    QTest::newRow("K6") << "K6"
                        << "お知らせ" << QStringList{"K7"} << QStringList{"バージョン情報"}
                        << QStringList{""} << QList<bool>{true};
}

void MainWindowLayoutTest::menusAsDesigned() {
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, shortcuts);
    QFETCH(QList<bool>, enabled);

    StartedProgram started;
    QMenu& shown = started.find<QMenu>(menu.toLatin1().constData());
    QCOMPARE(shown.title(), title);
    QVERIFY(started.program->form1()
                .findChild<QMenuBar*>("MainMenu1")
                ->actions()
                .contains(shown.menuAction()));
    // The designed items come first; added commands may follow them.
    const QList<QAction*> actions = shown.actions();
    QVERIFY(actions.size() >= items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        QCOMPARE(actions[i]->objectName(), items[i]);
        QCOMPARE(actions[i]->text(), captions[i]);
        QCOMPARE(actions[i]->shortcut().toString(), shortcuts[i]);
        QCOMPARE(actions[i]->isEnabled(), enabled[i]);
    }
    if (menu == "K13")
        QVERIFY(actions[items.size() - 1]->isCheckable() &&
                !actions[items.size() - 1]->isChecked());
    if (menu == "File1")
        QVERIFY(actions[3]->isSeparator());
}

void MainWindowLayoutTest::windowAsDesigned() {
    StartedProgram started;
    ui::TForm1& form = started.program->form1();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), "Title");
    QCOMPARE(form.findChild<QWidget*>("client")->size(), QSize(526, 338));
    QCOMPARE(form.pos(), QPoint(23, 43));
    QVERIFY(!form.windowIcon().isNull());

    QVERIFY(started.find<QPushButton>("Susumeru").isDefault());
    for (const char* button : {"Hozon", "Yomikomi", "Sakujo"}) {
        const QIcon icon = started.find<QPushButton>(button).icon();
        QCOMPARE(started.find<QPushButton>(button).iconSize(), QSize(16, 16));
        QVERIFY(icon.pixmap(16, 16, QIcon::Normal).toImage() !=
                icon.pixmap(16, 16, QIcon::Disabled).toImage());
    }
    QCOMPARE(started.find<QPushButton>("BitBtn1").iconSize(), QSize(18, 18));
    QVERIFY(started.find<QPushButton>("BitBtn2").icon().isNull());

    const QStringList items{"2", "4", "6", "8", "10"};
    auto& period = started.find<QComboBox>("ComboBox1");
    QVERIFY(period.isEditable());
    QStringList listed;
    for (int i = 0; i < period.count(); ++i)
        listed << period.itemText(i);
    QCOMPARE(listed, items);

    const QList<std::pair<const char*, const char*>> descriptions{
        {"Label6", "問題"},     {"Label9", "正解"},       {"Label1", "解説"},
        {"Label4", "問題番号"}, {"nmon", "未修の問題数"}, {"kmon", "記憶完了の問題数"},
        {"zmon", "全問題数"}};
    for (const auto& [name, description] : descriptions) {
        QLabel& label = started.find<QLabel>(name);
        QCOMPARE(label.accessibleDescription(), QString::fromUtf8(description));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&label);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), label.text());
    }
}

void MainWindowLayoutTest::countersShowEveryDigit_data() {
    QTest::addColumn<int>("cards");
    QTest::addColumn<bool>("designFontKept");
    QTest::newRow("a small deck as designed") << 3 << true;
    QTest::newRow("hundreds of thousands of cards") << 267293 << false;
}

// The counters stand close to the window's edge; a number wider than the design's room was
// cut there, so a deck of 267,293 cards read "未修 26729".
void MainWindowLayoutTest::countersShowEveryDigit() {
    QFETCH(int, cards);
    QFETCH(bool, designFontKept);
    ProgramWithDeck started;
    std::string deck = "Title\r\n" + std::to_string(cards) + "\r\n12\r\n";
    for (int card = 0; card < cards; ++card)
        deck += "q\r\na\r\ne\r\n";
    const auto path = testing_support::writeFile(started.folder / "large.dat", deck);
    QVERIFY(started.load(qtPath(path)));

    const QString number = QString::number(cards);
    const QList<std::pair<const char*, QString>> counters{
        {"nmon", QString::fromUtf8("未修 ") + number},
        {"kmon", QString::fromUtf8("完了 0")},
        {"zmon", QString::fromUtf8("総数 ") + number}};
    for (const auto& [name, text] : counters) {
        QLabel& label = started.find<QLabel>(name);
        QCOMPARE(label.text(), text);
        QVERIFY2(label.geometry().right() < 526, name);
        QVERIFY(QFontMetrics(label.font()).horizontalAdvance(text) <= label.width());
    }
    QCOMPARE(started.find<QLabel>("zmon").font().pixelSize() == 15, designFontKept);
    QCOMPARE(started.find<QLabel>("kmon").font().pixelSize(), 15);
}

void MainWindowLayoutTest::tabVisitsTheTabStopsInOrder() {
    StartedProgram started;
    ui::TForm1& form = started.program->form1();
    // Every tab stop enabled, as after a load.
    for (const char* name : {"Susumeru", "BitBtn2"})
        started.find<QPushButton>(name).setEnabled(true);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget()->objectName(), "Yomikomi");

    QStringList visited;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"Susumeru", "Button2", "Miru", "Sakujo", "Hozon", "BitBtn2",
                                   "Yomikomi"}));
}

REGISTER_UI_TEST(MainWindowLayoutTest);
#include "MainWindowLayoutTest.moc"
