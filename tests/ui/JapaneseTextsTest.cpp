// Qt's own dialogs and menus speak Japanese like the rest of the program, whatever the locale of
// the machine the tests run on.
#include "ModalScript.h"
#include "StartedProgram.h"
#include "TestRegistry.h"
#include "ui/drill/QtDrillDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

bool readsAsJapanese(const QString& text) {
    static const QRegularExpression kanaOrKanji(
        QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"));
    return text.contains(kanaOrKanji);
}

bool hasLatinWords(const QString& text) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
    return text.contains(latin);
}

// The visible captions of a dialog (labels, buttons, check boxes, group titles) that are
// English: what a missing catalogue would leave.
QStringList englishCaptions(const QWidget& dialog) {
    QStringList english;
    const auto check = [&](const QWidget* widget, QString text) {
        text.remove(QLatin1Char('&'));
        // Japanese dialogs write OK as it stands.
        if (text == QLatin1String("OK"))
            return;
        if (widget->isVisibleTo(&dialog) && hasLatinWords(text) && !readsAsJapanese(text))
            english << text;
    };
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        check(label, label->text());
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        check(button, button->text());
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>())
        check(group, group->title());
    return english;
}

// Opens a dialog with open, hands it to look before closing it unanswered, and checks that it
// shows at least minimumCaptions captions and none of them in English.
template <typename Dialog>
void checkCaptions(const std::function<void()>& open, int minimumCaptions,
                   const std::function<void(Dialog&)>& look = nullptr) {
    QStringList english;
    int captions = 0;
    ModalScript script;
    script.then<Dialog>([&](Dialog& dialog) {
        english = englishCaptions(dialog);
        captions = static_cast<int>(dialog.template findChildren<QLabel*>().size());
        if (look)
            look(dialog);
        dialog.reject();
    });

    open();

    QVERIFY(script.finished());
    QVERIFY(captions >= minimumCaptions);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(" | ")));
}

} // namespace

class JapaneseTextsTest : public QObject {
    Q_OBJECT
private slots:
    void fileDialogs_data();
    void fileDialogs();
    void fileKinds();
    void fontDialog();
    void periodBoxContextMenu();
};

void JapaneseTextsTest::fileDialogs_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void JapaneseTextsTest::fileDialogs() {
    QFETCH(bool, save);
    StartedProgram started;
    ui::QtDrillDialogs dialogs(started.form1());
    QStringList columns;
    const auto open = [&] {
        if (save)
            dialogs.runSaveDialog({});
        else
            dialogs.runOpenDialog({});
    };
    const auto readColumns = [&](QFileDialog& dialog) {
        const QAbstractItemModel* files = dialog.findChild<QTreeView*>()->model();
        for (int column = 0; column < files->columnCount(); ++column)
            columns << files->headerData(column, Qt::Horizontal).toString();
    };

    checkCaptions<QFileDialog>(open, 3, readColumns); // look in, file name, file type
    QCOMPARE(columns.size(), 4);
    for (const QString& column : columns)
        QVERIFY2(readsAsJapanese(column), qPrintable(column));
}

void JapaneseTextsTest::fileKinds() {
    // The kind the file dialog's list shows beside each entry.
    const QFileIconProvider kinds;
    for (const QString& entry : {QDir::tempPath(), QDir::rootPath()})
        QVERIFY2(readsAsJapanese(kinds.type(QFileInfo(entry))), qPrintable(entry));
}

void JapaneseTextsTest::fontDialog() {
    StartedProgram started;
    checkCaptions<QFontDialog>([&] { started.form1().K10Click(); }, 3); // font, style, size
}

void JapaneseTextsTest::periodBoxContextMenu() {
    StartedProgram started;
    QLineEdit* edit = started.find<QComboBox>("ComboBox1").lineEdit();
    const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());

    QStringList items;
    for (const QAction* item : menu->actions()) {
        if (!item->isSeparator())
            items << item->text();
    }
    QVERIFY(items.size() >= 6); // undo, redo, cut, copy, paste, delete, select all
    for (const QString& item : items)
        QVERIFY2(readsAsJapanese(item), qPrintable(item));
}

REGISTER_UI_TEST(JapaneseTextsTest);
#include "JapaneseTextsTest.moc"
