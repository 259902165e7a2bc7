#include "HugeLineTest.h"

#include "WindowFixture.h"
#include "ui/drill/ScreenTextDecoding.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace {

QByteArray deckWithQuestion(const QByteArray& question) {
    return "Title\r\n2\r\n12\r\n" + question + "\r\nAnswer\r\nNote\r\nQ2\r\nA2\r\nE2\r\n";
}

} // namespace

void HugeLineTest::tickThatChangesNothingTouchesNoWidget() {
    WindowFixture fixture;
    fixture.write("deck.dat", deckWithQuestion("Question"));
    fixture.load("deck.dat");
    fixture.form().SusumeruClick();
    QLabel& box1 = fixture.widget<QLabel>("Label6");
    QLabel& cardNumber = fixture.widget<QLabel>("Label4");
    QCOMPARE(box1.text(), "Question");

    // Marks the widgets behind the window's back: only a write of the window's own removes them.
    box1.setText("untouched");
    cardNumber.setText("untouched");
    fixture.form().Timer1Timer();
    fixture.form().Timer1Timer();
    fixture.form().MiruClick(); // changes box 2's visibility and nothing else
    QCOMPARE(box1.text(), "untouched");
    QCOMPARE(cardNumber.text(), "untouched");
    QVERIFY(fixture.widget<QLabel>("Label9").isVisibleTo(&fixture.form()));

    // A tick that advances writes the new card.
    fixture.widget<QComboBox>("ComboBox1").setCurrentText("1");
    fixture.form().N2Click();
    fixture.form().Timer1Timer();
    QCOMPARE(box1.text(), "Q2");
    QCOMPARE(cardNumber.text(), "第 2 問");
    QCOMPARE(fixture.unexpectedBoxes(), QStringList());
}

void HugeLineTest::hugeLineShowsItsBeginningAndSavesWhole() {
    // "あ" in code page 932, eight megabytes of it, then an end that must never show.
    const QByteArray question = QByteArray("\x82\xa0").repeated(4 * 1024 * 1024) + "END";
    const QByteArray deck = deckWithQuestion(question);
    WindowFixture fixture;
    fixture.write("deck.dat", deck);
    fixture.load("deck.dat");
    fixture.form().SusumeruClick();

    const QString shown = fixture.widget<QLabel>("Label6").text();
    const QString mark = QString::fromUtf8("…（以下省略）");
    QVERIFY(shown.endsWith(mark));
    const QString beginning = shown.chopped(mark.size());
    QCOMPARE(beginning, QString(static_cast<qsizetype>(ui::kShownBytes / 2), QChar(u'あ')));
    QCOMPARE(fixture.widget<QLabel>("Label9").text(), "Answer");

    fixture.saveAs("saved.dat");
    QCOMPARE(fixture.read("saved.dat"), deck);
    QCOMPARE(fixture.unexpectedBoxes(), QStringList());
}
