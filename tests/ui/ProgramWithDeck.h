#pragma once

#include "ModalScript.h"
#include "QtPath.h"
#include "StartedProgram.h"
#include "TemporaryFolder.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QtTest>

// Types the name into the dialog's name field and confirms it, as the dialog's own button does.
// A file still selected in the list (the preset, once the folder has been read) would win over
// the typed name, as it does for a user who clicks a file after typing.
void chooseFile(QFileDialog& dialog, const QString& path);

// Three cards, the second with markup in its question and answer.
QByteArray cardDeck();

// A started program with a deck in its folder, its main window active.
class ProgramWithDeck : public StartedProgram {
public:
    explicit ProgramWithDeck(bool withUserFile = true)
        : StartedProgram(withUserFile ? std::optional<QByteArray>("Title\r\n5103\r\nPrompt\r\n")
                                      : std::nullopt) {
        deckPath =
            qtPath(testing_support::writeFile(folder / "cards.dat", cardDeck().toStdString()));
        form().activateWindow();
    }

    ui::TForm1& form() { return form1(); }
    QString text(const char* label) { return find<QLabel>(label).text(); }
    void click(const char* button) { find<QPushButton>(button).click(); }
    void choose(const char* item) { find<QAction>(item).trigger(); }
    // A key pressed in the main window, which a closed dialog may have left inactive.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        if (QApplication::activeWindow() != &form()) {
            form().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form()));
        }
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &form(), key, modifiers);
    }

    // Loads the deck through the open dialog, as a user would.
    bool load(const QString& path) {
        ModalScript script;
        script.then<QFileDialog>([&](QFileDialog& dialog) { chooseFile(dialog, path); });
        click("Yomikomi");
        return script.finished();
    }

    // Everything a command could change, to see that one changed nothing.
    QStringList snapshot() {
        QStringList state{form().windowTitle()};
        for (const char* label :
             {"Label4", "nmon", "kmon", "zmon", "Label6", "Label9", "Label1", "Panel4"})
            state << text(label) << QString::number(find<QLabel>(label).isVisible());
        return state;
    }

    QString deckPath;
};
