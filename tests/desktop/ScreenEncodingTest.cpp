#include "ScreenEncodingTest.h"

#include "WindowFixture.h"
#include "ui/drill/TAboutBox.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <initializer_list>

namespace {

QByteArray crLfLines(std::initializer_list<const char*> lines) {
    QByteArray text;
    for (const char* line : lines)
        text += QByteArray(line) + "\r\n";
    return text;
}

// "構文テスト", "彼は若い。", "表現ｱｲｳ", "解説です", "答え" in code page 932. Two of them hold
// the byte 0x5C as a second byte, and half-width katakana are single bytes above 0x80.
const char* const kShiftJisTitle = "\x8d\x5c\x95\xb6\x83\x65\x83\x58\x83\x67";
const char* const kShiftJisQuestion = "\x94\xde\x82\xcd\x8e\xe1\x82\xa2\x81\x42";
const char* const kShiftJisAnswer = "\x95\x5c\x8c\xbb\xb1\xb2\xb3";
const char* const kShiftJisExplanation = "\x89\xf0\x90\xe0\x82\xc5\x82\xb7";

} // namespace

void ScreenEncodingTest::deckShowsInItsOwnEncoding_data() {
    QTest::addColumn<QByteArray>("deck");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("explanation");

    QTest::newRow("UTF-8") << crLfLines(
                                  {"構文テスト", "1", "12", "彼は若い。", "表現ｱｲｳ", "解説です"})
                           << "構文テスト"
                           << "彼は若い。"
                           << "表現ｱｲｳ"
                           << "解説です";
    QTest::newRow("Shift-JIS") << crLfLines({kShiftJisTitle, "1", "12", kShiftJisQuestion,
                                             kShiftJisAnswer, kShiftJisExplanation})
                               << "構文テスト"
                               << "彼は若い。"
                               << "表現ｱｲｳ"
                               << "解説です";
    // Plain ASCII reads the same either way; the backslash and the tilde stay themselves.
    QTest::newRow("ASCII") << crLfLines({"Basics", "1", "12", "He is young.", "C:\\deck ~1",
                                         "too ... to"})
                           << "Basics"
                           << "He is young."
                           << "C:\\deck ~1"
                           << "too ... to";
    // One line that is not UTF-8 makes the whole deck Shift-JIS, so its Japanese reads right
    // and the lines that looked like UTF-8 are read as Shift-JIS too ("Ã©" from 0xC3 0xA9).
    QTest::newRow("mostly UTF-8, one Shift-JIS line")
        << crLfLines({"caf\xc3\xa9", "1", "12", kShiftJisQuestion, "Answer", "Note"})
        << "caf\uff83\uff69"
        << "彼は若い。"
        << "Answer"
        << "Note";
}

void ScreenEncodingTest::deckShowsInItsOwnEncoding() {
    QFETCH(QByteArray, deck);
    QFETCH(QString, title);
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(QString, explanation);

    WindowFixture fixture;
    fixture.write("deck.dat", deck);
    fixture.load("deck.dat");
    QCOMPARE(fixture.widget<QLabel>("Label6").text(), title);
    QCOMPARE(fixture.widget<QLabel>("Panel4").text(), title);
    QVERIFY(fixture.form().windowTitle().endsWith(" - " + fixture.path("deck.dat")));

    fixture.form().SusumeruClick();
    QCOMPARE(fixture.widget<QLabel>("Label6").text(), question);
    QCOMPARE(fixture.widget<QLabel>("Label9").text(), answer);
    QCOMPARE(fixture.widget<QLabel>("Label1").text(), explanation);
    QCOMPARE(fixture.unexpectedBoxes(), QStringList());
}

void ScreenEncodingTest::userFileShowsInItsOwnEncoding_data() {
    QTest::addColumn<QByteArray>("userFile");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("memo");

    QTest::newRow("UTF-8") << crLfLines({"構文テスト", "5103", "彼は若い。", "解説です"})
                           << "構文テスト"
                           << "彼は若い。"
                           << "構文テスト\n5103\n彼は若い。\n解説です\n";
    QTest::newRow("Shift-JIS") << crLfLines({kShiftJisTitle, "5103", kShiftJisQuestion,
                                             kShiftJisExplanation})
                               << "構文テスト"
                               << "彼は若い。"
                               << "構文テスト\n5103\n彼は若い。\n解説です\n";
    QTest::newRow("ASCII") << crLfLines({"My drill", "5103", "Load a deck"}) << "My drill"
                           << "Load a deck"
                           << "My drill\n5103\nLoad a deck\n";
}

void ScreenEncodingTest::userFileShowsInItsOwnEncoding() {
    QFETCH(QByteArray, userFile);
    QFETCH(QString, title);
    QFETCH(QString, prompt);
    QFETCH(QString, memo);

    WindowFixture fixture(userFile);
    QCOMPARE(fixture.form().windowTitle(), title);
    QCOMPARE(fixture.widget<QLabel>("Label6").text(), prompt);

    ui::ErrorBox errorBox(QStringLiteral("Pelnaro"));
    ui::TAboutBox aboutBox(fixture.form(), ui::TAboutBox::FormCreate(errorBox));
    QCOMPARE(aboutBox.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText(), memo);
    QCOMPARE(fixture.unexpectedBoxes(), QStringList());
}

void ScreenEncodingTest::utf8DeckSavesBackByteForByte() {
    // A byte-order mark, a blank line, a backslash and characters outside code page 932 are all
    // part of the bytes that must come back unchanged.
    const QByteArray deck = crLfLines({"\xef\xbb\xbf構文テスト", "2", "12", "彼は若い。",
                                       "He is young.", "", "C:\\path", "🍣 ☃ é ß", "解説です"});
    WindowFixture fixture;
    fixture.write("deck.dat", deck);
    fixture.load("deck.dat");
    fixture.form().SusumeruClick();
    QCOMPARE(fixture.widget<QLabel>("Label6").text(), QString("彼は若い。"));
    // Swapping question and answer twice puts every line back where it was.
    fixture.form().Button6Click();
    fixture.form().Button6Click();
    fixture.saveAs("saved.dat");

    QCOMPARE(fixture.read("saved.dat"), deck);
    QCOMPARE(fixture.read("deck.dat"), deck);
    QCOMPARE(fixture.unexpectedBoxes(), QStringList());
}
