// The read-aloud commands of the drill menu, over a fake speaker.
#include "FakeSpeaker.h"
#include "ShiftJisText.h"
#include "StartedProgram.h"
#include "TemporaryFolder.h"
#include "TestRegistry.h"
#include "drill/DrillDialogs.h"
#include "ui/Program.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

// Opens the one deck it was given, and answers every question with No.
class DeckDialogs : public drill::DrillDialogs {
public:
    // Set once the deck file is written and before the program exists, so Open1 finds the path
    // ready.
    std::filesystem::path deck;

    std::optional<std::filesystem::path> runOpenDialog(const std::filesystem::path&) override {
        return deck;
    }
    std::optional<std::filesystem::path> runSaveDialog(const std::filesystem::path&) override {
        return std::nullopt;
    }
    int messageBox(const drill::ScreenText&, std::string_view, unsigned) override {
        return drill::IDNO;
    }
};

// After three heading lines, each card takes three lines: two sides and a remark. Card 1 has its
// English on the first side and card 2 on the second, so a test that steps from one to the other
// covers both places.
QByteArray speechDeck() {
    QByteArray deck = shiftJisLines({"構文テスト", "5", "12",                                   //
                                     "I am a student.", "私は学生です。", "be動詞",             // 1
                                     "彼は若すぎて運転できない。", "He is too young to drive.", // 2
                                     "too ... to"});
    // 3: control bytes and bytes that are no Shift-JIS
    deck += "He\x01 said\x7f hi\xff\x80.\r\n" + shiftJis("質問") + "\r\nE3\r\n";
    deck += "\r\n\r\nE4\r\n";                                           // 4: both sides empty
    // "Word " is 5 bytes, so 200,000 of them make a single line of 1,000,000 bytes.
    deck += QByteArray("Word ").repeated(200'000) + "\r\nA5\r\nE5\r\n"; // 5: a megabyte
    return deck;
}

// A started program on the deck above, whose speaker is a fake, or none at all as where no
// speech engine works.
class SpeakingProgram {
public:
    enum class Engine { Works, Missing };

    // Both files are on disk before the program is built. The speaker factory is only handed over
    // here; speakersMade shows when the program really calls it.
    explicit SpeakingProgram(Engine engine = Engine::Works) {
        testing_support::writeFile(folder / "user103.txt", "Title\r\n5103\r\nPrompt\r\n");
        dialogs.deck = testing_support::writeFile(folder / "cards.dat", speechDeck().toStdString());
        ui::ProgramSeams seams;
        seams.form1.dialogs = &dialogs;
        // The lambda keeps this object's address, so a SpeakingProgram must stay where it was
        // built.
        seams.form1.speaker = [this, engine]() -> std::unique_ptr<ui::Speaker> {
            // Counted before the engine is looked at, so an attempt that yields no speaker counts
            // too.
            ++speakersMade;
            if (engine == Engine::Missing)
                return nullptr;
            auto made = std::make_unique<FakeSpeaker>();
            // The program takes ownership; the raw pointer kept here lets tests read the fake's
            // records and emit its signals, and holds only as long as the program keeps that
            // speaker.
            speaker = made.get();
            return made;
        };
        program = std::make_unique<ui::Program>(applicationErrorBox(), std::move(seams));
        program->showMainWindow();
        form().activateWindow();
    }

    ui::TForm1& form() { return program->form1(); }
    // Throws with the missing name, so a renamed action shows up as such instead of as a null
    // dereference.
    QAction& item(const char* name) {
        auto* found = form().findChild<QAction*>(QString::fromLatin1(name));
        if (found == nullptr)
            throw std::runtime_error(name);
        return *found;
    }
    // Triggers the action directly, past menu and keyboard; the shortcuts are tested with key
    // clicks instead. On a checkable action such as HyoujiYomiage each call flips the switch.
    void choose(const char* name) { item(name).trigger(); }
    void click(const char* name) {
        form().findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
    // Needs a speaker: the pointer is null until a command has made the program ask for one. The
    // same holds for readTexts().
    std::vector<FakeSpeaker::Reading>& readings() { return speaker->readings; }
    QStringList readTexts() {
        QStringList texts;
        for (const FakeSpeaker::Reading& reading : speaker->readings)
            texts << reading.text;
        return texts;
    }
    // Looks at visible boxes only, since a closed one may still be a child of the window. The
    // window keeps ownership of the boxes returned.
    QList<QMessageBox*> messages() {
        QList<QMessageBox*> shown;
        for (QMessageBox* box : form().findChildren<QMessageBox*>(QStringLiteral("YomiageMessage")))
            if (box->isVisible())
                shown << box;
        return shown;
    }

    // The order of these members matters: current is initialised from folder's path, and program,
    // declared after folder, current and dialogs, is destroyed before them, so its pointer to
    // dialogs stays valid throughout its life.
    testing_support::TemporaryFolder folder;
    testing_support::CurrentFolder current{folder.path()};
    DeckDialogs dialogs;
    std::unique_ptr<ui::Program> program;
    int speakersMade = 0;
    FakeSpeaker* speaker = nullptr;
};

} // namespace

// Each test builds its own SpeakingProgram, so decks, switches and speaker counts never carry over
// from one to the next.
class SpeechCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void itemsFollowTheDesignedOnesAndLoadNothingUntilUsed();
    void readsTheEnglishSideRevealedOrNot();
    void aNewCardStopsTheReading();
    void readOnRevealReadsWhatComesIntoView();
    void rateFollowsTheMenu();
    void awkwardTextsAreCleanedBoundedOrSkipped();
    void withoutAnEngineTheCommandsSayWhatToInstall();
    void anEngineFoundMissingLaterDisablesTheCommands();
    void aFailingEngineIsToldOnce();
};

void SpeechCommandsTest::itemsFollowTheDesignedOnesAndLoadNothingUntilUsed() {
    SpeakingProgram started;
    auto* menu = started.form().findChild<QMenu*>(QStringLiteral("K13"));
    const QList<QAction*> items = menu->actions();
    // Eight designed entries, then five more at indexes 8 to 12: a separator, read, stop, the
    // reveal switch and the submenu of rates.
    QCOMPARE(items.size(), 8 + 5);
    QCOMPARE(items[7]->objectName(), "N4");
    QVERIFY(items[8]->isSeparator());
    QCOMPARE(items[9]->text(), "読み上げ");
    QCOMPARE(items[9]->shortcut().toString(), "Ctrl+K");
    QCOMPARE(items[10]->text(), "読み上げ停止");
    QCOMPARE(items[10]->shortcut().toString(), "Ctrl+Shift+K");
    QCOMPARE(items[11]->text(), "表示のたびに読み上げ");
    QVERIFY(items[11]->isCheckable() && !items[11]->isChecked());
    QMenu* rates = items[12]->menu();
    QVERIFY(rates != nullptr);
    QCOMPARE(rates->title(), "読み上げの速さ");
    QStringList rateCaptions;
    // The star marks the checked rate, so one comparison covers captions, order and the default
    // choice.
    for (QAction* rate : rates->actions())
        rateCaptions << rate->text() + (rate->isChecked() ? "*" : "");
    QCOMPARE(rateCaptions, (QStringList{"ゆっくり*", "ふつう", "速く"}));

    // No key of the window's is bound twice.
    QList<QKeySequence> keys;
    for (const QAction* action : started.form().findChildren<QAction*>())
        if (!action->shortcut().isEmpty())
            keys << action->shortcut();
    for (const QKeySequence& key : keys)
        QCOMPARE(keys.count(key), 1);

    started.choose("Open1");
    started.choose("K12");
    started.choose("K8");
    started.click("Miru");
    started.choose("HyoujiYomiage"); // switched on, with nothing new in view yet
    started.choose("K4");
    // Start-up, opening a deck, stepping, revealing and turning the switch on must all leave the
    // factory uncalled.
    QCOMPARE(started.speakersMade, 0);
}

void SpeechCommandsTest::readsTheEnglishSideRevealedOrNot() {
    SpeakingProgram started;
    started.choose("Open1");
    started.choose("K12");
    // Shortcuts reach their actions only in an active window, and activation may arrive some time
    // after it was requested.
    QVERIFY(QTest::qWaitForWindowActive(&started.form()));
    QTest::keyClick(&started.form(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(started.speakersMade, 1);
    QCOMPARE(started.readTexts(), QStringList{"I am a student."});

    started.choose("K12"); // card 2: the English answer is still hidden
    // Proves the answer is out of view, so the next reading cannot depend on a reveal.
    QVERIFY(started.form().findChild<QLabel*>(QStringLiteral("Label9"))->isHidden());
    started.choose("Yomiage");
    QCOMPARE(started.readTexts().last(), "He is too young to drive.");

    started.choose("K4"); // after the swap the English is the question
    started.choose("Yomiage");
    QCOMPARE(started.readTexts().last(), "He is too young to drive.");

    // Changing cards has already added stops, so the shortcut is judged by the difference: exactly
    // one more.
    const int stops = started.speaker->stops;
    QTest::keyClick(&started.form(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(started.speaker->stops, stops + 1);
    QCOMPARE(started.speakersMade, 1);
}

void SpeechCommandsTest::aNewCardStopsTheReading() {
    SpeakingProgram started;
    started.choose("Open1");
    started.choose("K12");
    started.choose("Yomiage");
    int stops = started.speaker->stops;
    // Neither a reveal nor another view of the same card cuts the reading short.
    started.click("Miru");
    started.choose("K8");
    QCOMPARE(started.speaker->stops, stops);
    // The count is taken afresh after each command, so each must add exactly one stop. No reading
    // starts within the loop, which means the stop is sent even when nothing new has been read.
    for (const char* command : {"K12", "Modoru", "K12", "K5", "K4"}) {
        started.choose(command);
        QVERIFY2(started.speaker->stops == stops + 1, command);
        stops = started.speaker->stops;
    }
}

// With the switch on, a reading is due when English text newly comes into view, and the size of
// the list shows that a text already in view is not repeated.
void SpeechCommandsTest::readOnRevealReadsWhatComesIntoView() {
    SpeakingProgram started;
    started.choose("Open1");
    started.choose("HyoujiYomiage");
    started.choose("K12"); // card 1 shows its English question at once
    QCOMPARE(started.readTexts(), QStringList{"I am a student."});
    started.choose("K8"); // the same card in another view mode
    started.click("Miru");
    QCOMPARE(started.readings().size(), 1u);

    started.choose("K12"); // mode 30: card 2's English answer stays hidden
    QCOMPARE(started.readings().size(), 1u);
    // The two clicks together may add just one reading, whichever of them brings the answer into
    // view.
    started.click("Miru");
    started.click("Miru");
    QCOMPARE(started.readTexts(), (QStringList{"I am a student.", "He is too young to drive."}));

    started.choose("K8"); // mode 100 shows the answer at once, on this card and the next
    // Card 2's answer was already revealed, so the change of mode adds nothing. Going back to card
    // 1 and on to card 2 then adds one reading each, which makes four.
    QCOMPARE(started.readings().size(), 2u);
    started.choose("Modoru");
    started.choose("K12");
    QCOMPARE(started.readTexts().mid(2),
             (QStringList{"I am a student.", "He is too young to drive."}));

    started.choose("HyoujiYomiage"); // off again
    started.choose("K5");
    // Still the four from before: K5 with the switch off adds none.
    QCOMPARE(started.readings().size(), 4u);
}

void SpeechCommandsTest::rateFollowsTheMenu() {
    SpeakingProgram started;
    started.choose("Open1");
    started.choose("K12");
    started.choose("Yomiage"); // learners start slow
    QVERIFY(started.readings().back().rate == ui::SpeechRate::Slower);
    // Starting from Slower, each pick differs from the rate before it, and the last returns to the
    // default. A rate that was not passed on with the next reading would fail at once.
    for (const auto& [item, rate] :
         {std::pair{"Hayaku", ui::SpeechRate::Faster}, std::pair{"Futsuu", ui::SpeechRate::Normal},
          std::pair{"Yukkuri", ui::SpeechRate::Slower}}) {
        started.choose(item);
        started.choose("Yomiage");
        QVERIFY(started.readings().back().rate == rate);
    }
}

void SpeechCommandsTest::awkwardTextsAreCleanedBoundedOrSkipped() {
    SpeakingProgram started;
    started.choose("Open1");
    // K5 accounts for card 1 here, so two K12 steps reach card 3; straight after Open1 it would
    // take three.
    started.choose("K5");
    started.choose("K12");
    started.choose("K12"); // card 3: control bytes and bytes that are no Shift-JIS
    started.choose("Yomiage");
    // The bytes 01 and 7F vanish without doubling the space after them, while FF and 80 together
    // leave one space before the full stop.
    QCOMPARE(started.readTexts(), QStringList{"He said hi ."});

    started.choose("K12"); // card 4: both sides empty
    started.choose("Yomiage");
    // An unchanged list shows that the empty card was skipped, not sent as an empty text.
    QCOMPARE(started.readTexts(), QStringList{"He said hi ."});

    started.choose("K12"); // card 5: a line of a megabyte
    started.choose("Yomiage");
    QCOMPARE(started.readings().size(), 2u);
    const QString huge = started.readTexts().last();
    // The upper bound is the limit and the lower one catches a cut made far too early. Ending in
    // "Word" demands a cut between words: 100 words with 99 spaces make 499 characters, which
    // fits.
    QVERIFY(huge.size() <= 500 && huge.size() > 400);
    QVERIFY(huge.startsWith("Word Word") && huge.endsWith("Word"));
}

void SpeechCommandsTest::withoutAnEngineTheCommandsSayWhatToInstall() {
    SpeakingProgram started(SpeakingProgram::Engine::Missing);
    started.choose("Open1");
    started.choose("K12");
    started.choose("Yomiage");
    // The null result came from the first reading command, after which the commands are disabled
    // and the reason moves into their tooltips.
    QCOMPARE(started.speakersMade, 1);
    for (const char* item : {"Yomiage", "YomiageTeishi", "HyoujiYomiage"}) {
        QVERIFY(!started.item(item).isEnabled());
        QVERIFY(started.item(item).toolTip().contains("qt6-speech-flite-plugin"));
    }
    auto* rates = started.form().findChild<QMenu*>(QStringLiteral("YomiageSokudo"));
    // Disabling the submenu's own action closes off all the rates in one go.
    QVERIFY(!rates->menuAction()->isEnabled());
    QCOMPARE(started.messages().size(), 1);
    QVERIFY(started.messages().first()->text().contains("qt6-speech-flite-plugin"));
    // A modal box would block the window, and the drill has to go on behind it.
    QVERIFY(!started.messages().first()->isModal());

    // The drill goes on as before; the disabled key asks for no engine again.
    QTest::keyClick(&started.form(), Qt::Key_K, Qt::ControlModifier);
    started.choose("K12");
    // The first K12 showed card 1 and this one card 2, so the missing engine has not disturbed the
    // stepping.
    QCOMPARE(started.form().drill().state().CardNo, 2);
    QCOMPARE(started.speakersMade, 1);
    QVERIFY(started.item("K12").isEnabled());
    started.messages().first()->close();
}

void SpeechCommandsTest::anEngineFoundMissingLaterDisablesTheCommands() {
    SpeakingProgram started;
    started.choose("Open1");
    started.choose("K12");
    started.choose("Yomiage");
    // Here the factory did deliver a speaker, which reports only afterwards that no engine works.
    // The outcome must match that of a null speaker: disabled commands, the tooltip and one
    // message.
    emit started.speaker->unavailable();
    QVERIFY(!started.item("Yomiage").isEnabled());
    QVERIFY(started.item("Yomiage").toolTip().contains("qt6-speech-flite-plugin"));
    QCOMPARE(started.messages().size(), 1);
    started.messages().first()->close();
}

void SpeechCommandsTest::aFailingEngineIsToldOnce() {
    SpeakingProgram started;
    started.choose("Open1");
    started.choose("K12");
    started.choose("Yomiage");
    emit started.speaker->failed();
    // The second failure comes while the first message is still open and must not add another.
    emit started.speaker->failed();
    QCOMPARE(started.messages().size(), 1);
    QVERIFY(started.messages().first()->text().contains("サウンド"));
    started.messages().first()->close();
    started.choose("Yomiage"); // the commands stay, so a returning sound output is used
    // One reading before the failures and one after, both in the same list: a replacement speaker
    // would have begun a new list holding just one.
    QCOMPARE(started.readings().size(), 2u);
}

REGISTER_UI_TEST(SpeechCommandsTest);

#include "SpeechCommandsTest.moc"
