// Deck names that Qt's file dialog gets wrong on its own: names with double quotes, names that
// are not UTF-8, and the settings file the dialog would leave behind.
#include "ModalScript.h"
#include "QtPath.h"
#include "ShiftJisText.h"
#include "StartedProgram.h"
#include "TestRegistry.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <string>

namespace {

QByteArray deckTitled(const char* title) {
    return shiftJisLines({title, "2", "12", "Q1", "A1", "E1", "Q2", "A2", "E2"});
}

// The name field as a user meets it: in the active dialog, with the focus. Without the focus
// the dialog writes the name of a file it selects into the field, over what was typed.
QLineEdit& nameField(QFileDialog& dialog) {
    QApplication::setActiveWindow(&dialog);
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    field->setFocus();
    return *field;
}

void typeAndAccept(QFileDialog& dialog, const QString& name) {
    nameField(dialog).setText(name);
    static_cast<QDialog&>(dialog).accept();
}

// Confirms the name the dialog shows and answers Yes to the replace question that follows. The
// question opens while the dialog's own step is still running, so a timer of its own answers it.
QString acceptAndReplace(QFileDialog& dialog) {
    QString question;
    QTimer::singleShot(0, &dialog, [&question] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            question = box->text();
            press(*box, QMessageBox::Yes);
        }
    });
    static_cast<QDialog&>(dialog).accept();
    return question;
}

void answerYes(ModalScript& script) {
    script.then<QMessageBox>([](QMessageBox& box) { press(box, QMessageBox::Yes); });
}

// Marks card 1 memorised, so that a save writes bytes of its own.
void markFirstCardMemorised(StartedProgram& started) {
    started.find<QPushButton>("Susumeru").click();
    ModalScript script;
    answerYes(script);
    started.find<QPushButton>("Sakujo").click();
    QVERIFY(script.finished());
}

// Loads a deck through the open dialog, where choose picks it, and checks that its title shows.
void loadChoosing(StartedProgram& started, const std::function<void(QFileDialog&)>& choose,
                  const char* title) {
    ModalScript open;
    open.then<QFileDialog>(choose);
    started.find<QPushButton>("Yomikomi").click();
    QVERIFY(open.finished());
    QCOMPARE(started.find<QLabel>("Panel4").text(), title);
}

// Changes the loaded deck and saves it through the save dialog, which must offer its name and
// ask before replacing it.
void changeAndSaveOver(StartedProgram& started, const QString& name) {
    markFirstCardMemorised(started);
    ModalScript save;
    save.then<QFileDialog>([&](QFileDialog& dialog) {
        QCOMPARE(nameField(dialog).text(), name);
        QVERIFY(acceptAndReplace(dialog).contains(name));
    });
    started.find<QPushButton>("Hozon").click();
    QVERIFY(save.finished());
}

} // namespace

class FileDialogNamesTest : public QObject {
    Q_OBJECT
private slots:
    void nameWithQuotesRoundTrips();
    void namesNotUtf8AreListedAndRoundTrip();
    void dialogWritesNoSettingsFile();
};

void FileDialogNamesTest::nameWithQuotesRoundTrips() {
    StartedProgram started;
    const QString quoted = qtPath(testing_support::writeFile(started.folder / "say \"hi\".dat",
                                                             deckTitled("quoted").toStdString()));
    const QString other = qtPath(
        testing_support::writeFile(started.folder / "hi.dat", deckTitled("other").toStdString()));

    loadChoosing(
        started, [&](QFileDialog& dialog) { typeAndAccept(dialog, quoted); }, "quoted");
    changeAndSaveOver(started, "say \"hi\".dat");
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(started.form1().windowTitle(), "Title - " + quoted);
    QCOMPARE(QFile(other).size(), deckTitled("other").size());
    QFile saved(quoted);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains(shiftJisLines({"1", "12", "Q2"})));
}

void FileDialogNamesTest::namesNotUtf8AreListedAndRoundTrip() {
    StartedProgram started;
    // 英語.dat in Shift-JIS, as an archive made on Windows unpacks it.
    const std::string name = "\x89\x70\x8C\xEA.dat";
    const std::filesystem::path& folder = started.folder.path();
    testing_support::writeFile(folder / name, deckTitled("shift-jis name").toStdString());

    const auto chooseFromTheList = [&](QFileDialog& dialog) {
        dialog.setDirectory(qtPath(folder));
        auto* listed = dialog.findChild<QListWidget*>(QStringLiteral("namesNotUtf8"));
        QVERIFY(listed != nullptr);
        QCOMPARE(listed->count(), 1);
        QCOMPARE(listed->item(0)->text(), "英語.dat");
        emit listed->itemActivated(listed->item(0));
    };
    loadChoosing(started, chooseFromTheList, "shift-jis name");
    if (QTest::currentTestFailed())
        return;
    changeAndSaveOver(started, QString::fromUtf8("英語.dat"));
    if (QTest::currentTestFailed())
        return;

    QVERIFY(testing_support::readFile(folder / name).find("1\r\n12\r\nQ2") != std::string::npos);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.is_regular_file() ? 1 : 0;
    // The deck and the user file, nothing saved under another name (the memorised card's
    // history is in a folder).
    QCOMPARE(files, 2);
}

void FileDialogNamesTest::dialogWritesNoSettingsFile() {
    StartedProgram started;
    ModalScript script;
    script.then<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    started.find<QPushButton>("Yomikomi").click();
    QVERIFY(script.finished());

    // Where Qt's file dialog keeps its folder history, had it been allowed to keep one.
    const QSettings history(QSettings::UserScope, QStringLiteral("QtProject"));
    QVERIFY2(!QFileInfo::exists(history.fileName()), qPrintable(history.fileName()));
}

REGISTER_UI_TEST(FileDialogNamesTest);
#include "FileDialogNamesTest.moc"
