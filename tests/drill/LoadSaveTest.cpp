#include "DrillFixture.h"
#include "core/Errors.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace drill::test {
namespace {

class LoadSaveTest : public DrillFixture {};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(LoadSaveTest, FirstLoadShowsHeaderTripleAndEnablesTheDrill) {
    load(deckOf("2", 3));

    EXPECT_EQ(deckLines(), deckOf("2", 3));
    EXPECT_EQ(state().Pos, 0);
    EXPECT_EQ(state().CardNoText, "0");
    EXPECT_EQ(shown(view().label4), "第 0 問");
    EXPECT_EQ(shown(view().panel4), "Title");
    EXPECT_EQ(shown(view().windowCaption.title), "");
    EXPECT_EQ(view().windowCaption.file, folder.path() / "deck.dat");
    EXPECT_EQ(shown(view().label6), "Title");
    EXPECT_EQ(shown(view().label9), "2");
    EXPECT_EQ(shown(view().label1), "12");
    // The refresh ran while the mode was still 0: the design-time visibility stays.
    EXPECT_FALSE(view().label9Visible);
    EXPECT_TRUE(view().miruEnabled);
    EXPECT_EQ(state().ViewMode, 50);
    EXPECT_TRUE(view().susumeruEnabled);
    EXPECT_TRUE(view().modoruEnabled);
    EXPECT_TRUE(view().n2Enabled);
    EXPECT_TRUE(view().n3Enabled);
    EXPECT_TRUE(view().bitBtn2Enabled);
    EXPECT_EQ(dialogs.openPresets, std::vector<std::filesystem::path>{""});
}

TEST_F(LoadSaveTest, LaterLoadUsesThePreviousModeForItsFirstView) {
    load(deckOf("2", 3));
    drill.Button1Click();
    drill.Button1Click();
    ASSERT_EQ(state().ViewMode, 100);
    load(deckOf("1", 1), "second.dat");
    EXPECT_TRUE(view().label9Visible);
    EXPECT_TRUE(view().label1Visible);
    EXPECT_FALSE(view().miruEnabled);
    EXPECT_EQ(state().ViewMode, 50);
    EXPECT_EQ(dialogs.openPresets.back(), folder.path() / "deck.dat");
}

struct FontCase {
    const char* line;
    std::int32_t fontSize;
    bool applied;
};

class FontSizeTest : public LoadSaveTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(FontSizeTest, FontSizeLineAppliesFromNineToTwentyEight) {
    const FontCase& expected = GetParam();
    load(deckOf("1", 1, expected.line));
    EXPECT_EQ(state().FontSize, expected.fontSize);
    if (expected.applied)
        EXPECT_EQ(loadedFontSizes,
                  (std::vector<FontSizes>{{expected.fontSize, expected.fontSize - 2}}));
    else
        EXPECT_TRUE(loadedFontSizes.empty());
}

INSTANTIATE_TEST_SUITE_P(Bounds, FontSizeTest,
                         ::testing::Values(FontCase{"8", 8, false}, FontCase{"9", 9, true},
                                           FontCase{"28", 28, true}, FontCase{"29", 29, false},
                                           FontCase{"0", 0, false}, FontCase{"", 0, false},
                                           FontCase{"big", 0, false}, FontCase{" 12", 12, true},
                                           FontCase{"12pt", 12, true}));

TEST_F(LoadSaveTest, EachLoadWithAFontSizeAsksOnceMore) {
    load(deckOf("1", 1, "12"));
    load(deckOf("1", 1, "40"));
    load(deckOf("1", 1, "20"));
    EXPECT_EQ(loadedFontSizes, (std::vector<FontSizes>{{12, 10}, {20, 18}}));
}

TEST_F(LoadSaveTest, CancelledOpenDialogChangesNothing) {
    load(deckOf("2", 3));
    const CardView before = view();
    drill.YomikomiClick();
    EXPECT_EQ(state().FileName, folder.path() / "deck.dat");
    EXPECT_EQ(shown(view().label6), shown(before.label6));
}

TEST_F(LoadSaveTest, OpenErrorOffersRetryWithTheFailedName) {
    const auto missing = folder.path() / "missing.dat";
    const auto good = writeFile(folder / "good.dat", fileBytes(deckOf("1", 1)));
    dialogs.openAnswers = {missing, good};
    dialogs.messageAnswers = {IDRETRY};

    drill.YomikomiClick();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(shown(dialogs.messages[0].text), "ﾌｧｲﾙ " + missing.string() + " は開けません");
    EXPECT_EQ(dialogs.messages[0].caption, "ok");
    EXPECT_EQ(dialogs.messages[0].type, MB_RETRYCANCEL);
    EXPECT_EQ(dialogs.openPresets, (std::vector<std::filesystem::path>{"", missing}));
    EXPECT_EQ(deckLines(), deckOf("1", 1));
    EXPECT_EQ(state().FileName, good);
}

TEST_F(LoadSaveTest, OpenErrorCancelledKeepsTheOldDeckButNamesTheFailedFile) {
    load(deckOf("2", 3));
    const CardView before = view();
    const auto missing = folder.path() / "missing.dat";
    dialogs.openAnswers = {missing};
    dialogs.messageAnswers = {IDCANCEL};

    drill.YomikomiClick();

    EXPECT_EQ(deckLines(), deckOf("2", 3));
    EXPECT_EQ(state().FileName, missing);
    EXPECT_EQ(view().windowCaption.file, before.windowCaption.file);
    EXPECT_EQ(shown(view().label6), shown(before.label6));

    dialogs.saveAnswers = {std::nullopt};
    drill.HozonClick();
    EXPECT_EQ(dialogs.savePresets, std::vector<std::filesystem::path>{missing});
}

TEST_F(LoadSaveTest, FileOfFewerThanThreeLinesFailsOnTheFontSizeLine) {
    load(deckOf("2", 3));
    const CardView before = view();
    dialogs.openAnswers = {writeFile(folder / "short.dat", "one\r\ntwo\r\n")};

    try {
        drill.YomikomiClick();
        FAIL() << "expected an index error";
    } catch (const core::EStringListError& error) {
        EXPECT_STREQ(error.what(), "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (2)");
    }
    EXPECT_EQ(deckLines(), (Lines{"one", "two"}));
    EXPECT_EQ(state().FileName, folder.path() / "short.dat");
    EXPECT_EQ(view().windowCaption.file, before.windowCaption.file);
    EXPECT_EQ(shown(view().panel4), shown(before.panel4));
    EXPECT_EQ(shown(view().label6), shown(before.label6));
}

TEST_F(LoadSaveTest, TextsOnShowKeepTheirEncodingWhenAShortFileOfAnotherFails) {
    load(Lines{"題名", "1", "12", "質問", "答え", ""});
    dialogs.openAnswers = {writeFile(folder / "short.dat", "\x95\x5C\r\n")};
    EXPECT_THROW(drill.YomikomiClick(), core::EStringListError);

    // The new file's lines will be read as Shift-JIS, but the deck still on show is UTF-8.
    EXPECT_EQ(view().deckEncoding, core::TextEncoding::ShiftJis);
    EXPECT_EQ(view().label6.encoding, core::TextEncoding::Utf8);
    EXPECT_EQ(view().panel4.encoding, core::TextEncoding::Utf8);
    EXPECT_EQ(shown(view().panel4), "題名");
}

TEST_F(LoadSaveTest, EmptyFileBeforeAnyLoadEnablesNothing) {
    dialogs.openAnswers = {writeFile(folder / "empty.dat", "")};
    EXPECT_THROW(drill.YomikomiClick(), core::EStringListError);
    EXPECT_FALSE(view().susumeruEnabled);
    EXPECT_FALSE(view().modoruEnabled);
    EXPECT_EQ(state().ViewMode, 0);
}

TEST_F(LoadSaveTest, ExhaustedDeckLoadsIntoEmptyViewWithCommandsOn) {
    load(deckOf("0", 2));
    EXPECT_EQ(shown(view().label6), "");
    EXPECT_EQ(view().windowCaption.file, std::nullopt);
    EXPECT_TRUE(state().FileName.empty());
    EXPECT_TRUE(view().susumeruEnabled);
    drill.SusumeruClick();
    EXPECT_EQ(shown(view().label6), "終了");
}

TEST_F(LoadSaveTest, SaveWithoutLinesAsksNothing) {
    drill.HozonClick();
    dialogs.openAnswers = {writeFile(folder / "empty.dat", "")};
    EXPECT_THROW(drill.YomikomiClick(), core::EStringListError);
    drill.HozonClick();
    EXPECT_TRUE(dialogs.savePresets.empty());
}

TEST_F(LoadSaveTest, SaveWritesEveryLineUnderTheNewName) {
    load(Lines{"Title", "1", "12", "q\\", "a", ""});
    const auto saved = folder.path() / "saved.dat";
    dialogs.saveAnswers = {saved};

    drill.HozonClick();

    EXPECT_EQ(dialogs.savePresets, std::vector<std::filesystem::path>{folder.path() / "deck.dat"});
    EXPECT_EQ(readFile(saved), "Title\r\n1\r\n12\r\nq\\\r\na\r\n\r\n");
    EXPECT_EQ(state().FileName, saved);
    EXPECT_EQ(view().windowCaption.file, saved);
}

TEST_F(LoadSaveTest, CancelledSaveChangesNothing) {
    load(deckOf("1", 1));
    drill.HozonClick();
    EXPECT_EQ(state().FileName, folder.path() / "deck.dat");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "saved.dat"));
}

TEST_F(LoadSaveTest, SaveIntoMissingFolderFailsAfterNamingTheFile) {
    load(deckOf("1", 1));
    const auto target = folder.path() / "no-such-folder" / "x.dat";
    dialogs.saveAnswers = {target};
    EXPECT_THROW(drill.HozonClick(), core::EFCreateError);
    EXPECT_EQ(state().FileName, target);
    EXPECT_EQ(view().windowCaption.file, target);
}

TEST_F(LoadSaveTest, LoadKeepsRandomOrderAndAutoAdvance) {
    drill.N4Click();
    drill.N2Click();
    load(deckOf("3", 3));
    EXPECT_EQ(state().RandomOn, 1);
    EXPECT_TRUE(view().n4Checked);
    EXPECT_EQ(state().TimerOn, 1);
    EXPECT_FALSE(view().sakujoEnabled);
}

TEST_F(LoadSaveTest, LoadingAGivenFileEndsAsTheLoadCommandDoes) {
    const auto file = writeFile(folder / "given.dat", fileBytes(deckOf("2", 3, "20")));
    dialogs.openAnswers = {file};
    drill.YomikomiClick();
    const CardView byDialog = view();
    // The deck and the mode move away from what the file and a load give.
    drill.SusumeruClick();
    dialogs.messageAnswers = {IDYES};
    drill.SakujoClick();
    drill.Button1Click();
    drill.Button1Click();
    ASSERT_EQ(state().ViewMode, 100);
    ASSERT_NE(deckLines(), deckOf("2", 3, "20"));

    drill.loadFile(file);

    EXPECT_EQ(deckLines(), deckOf("2", 3, "20"));
    EXPECT_EQ(state().FileName, file);
    EXPECT_EQ(state().ViewMode, 50);
    EXPECT_EQ(view().windowCaption.file, byDialog.windowCaption.file);
    EXPECT_EQ(shown(view().label6), shown(byDialog.label6));
    EXPECT_EQ(shown(view().nmon), shown(byDialog.nmon));
    EXPECT_EQ(loadedFontSizes, (std::vector<FontSizes>{{20, 18}, {20, 18}}));
    EXPECT_TRUE(view().susumeruEnabled);
    EXPECT_EQ(dialogs.openPresets.size(), 1u);
}

TEST_F(LoadSaveTest, LoadingAGivenFileThatCannotBeOpenedAsksNothing) {
    load(deckOf("2", 3));
    const auto missing = folder.path() / "missing.dat";
    EXPECT_THROW(drill.loadFile(missing), core::EFOpenError);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(deckLines(), deckOf("2", 3));
    EXPECT_EQ(state().FileName, missing);
}

TEST_F(LoadSaveTest, SharedDeckCountsWhatNoSaveHasWritten) {
    const core::SharedDeck& deck = *drill.sharedDeck();
    load(deckOf("2", 3));
    EXPECT_FALSE(deck.modified());
    EXPECT_EQ(deck.path(), folder.path() / "deck.dat");
    drill.SusumeruClick();
    dialogs.messageAnswers = {IDNO};
    drill.SakujoClick();
    EXPECT_FALSE(deck.modified());

    dialogs.messageAnswers = {IDYES};
    drill.SakujoClick();
    EXPECT_TRUE(deck.modified());
    dialogs.saveAnswers = {folder.path() / "copy.dat"};
    drill.HozonClick();
    EXPECT_FALSE(deck.modified());
    EXPECT_EQ(deck.path(), folder.path() / "copy.dat");

    drill.Button6Click();
    EXPECT_TRUE(deck.modified());
    dialogs.saveAnswers = {folder.path() / "missing" / "copy.dat"};
    EXPECT_ANY_THROW(drill.HozonClick());
    EXPECT_TRUE(deck.modified());
    // Alone, the drill never asks about its own changes.
    EXPECT_FALSE(deck.modifiedByOtherThan(&drill));
}

struct OutsideChangeCase {
    const char* name;
    std::vector<core::OutsideChangeAnswer> answers;
    // What the deck file holds afterwards: the outside change, the drill's deck, or (saved
    // elsewhere) the outside change with the drill's deck in other.dat.
    enum class Outcome { OutsideKept, DrillWritten, WrittenElsewhere } outcome;
    // The drill shows the file's deck afterwards (read again).
    bool reloaded;
};

class OutsideChangeTest : public DrillFixture,
                          public ::testing::WithParamInterface<OutsideChangeCase> {};

TEST_P(OutsideChangeTest, SaveOverAFileChangedOutsideAsksFirst) {
    const OutsideChangeCase& c = GetParam();
    load(deckOf("2", 3));
    drill.SusumeruClick();
    dialogs.messageAnswers = {IDYES};
    drill.SakujoClick();
    const auto deckPath = folder.path() / "deck.dat";
    // Another program (a file-sync tool) appends a card meanwhile.
    Lines outside = deckOf("3", 4);
    writeFile(deckPath, fileBytes(outside));

    dialogs.saveAnswers = {deckPath, folder.path() / "other.dat"};
    dialogs.outsideChangeAnswers = {c.answers.begin(), c.answers.end()};
    drill.HozonClick();

    ASSERT_EQ(dialogs.outsideChangeQuestions.size(), 1u);
    EXPECT_EQ(dialogs.outsideChangeQuestions[0], deckPath);
    Lines memorised = deckOf("1", 3);
    std::rotate(memorised.begin() + 3, memorised.begin() + 6, memorised.end());
    switch (c.outcome) {
    case OutsideChangeCase::Outcome::OutsideKept:
        EXPECT_EQ(readFile(deckPath), fileBytes(outside));
        break;
    case OutsideChangeCase::Outcome::DrillWritten:
        EXPECT_EQ(readFile(deckPath), fileBytes(memorised));
        break;
    case OutsideChangeCase::Outcome::WrittenElsewhere:
        EXPECT_EQ(readFile(deckPath), fileBytes(outside));
        EXPECT_EQ(readFile(folder.path() / "other.dat"), fileBytes(memorised));
        break;
    }
    EXPECT_EQ(deckLines(), c.reloaded ? outside : memorised);
    if (c.reloaded) {
        EXPECT_EQ(state().Pos, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OutsideChangeTest,
    ::testing::Values(OutsideChangeCase{"Reload",
                                        {core::OutsideChangeAnswer::Reload},
                                        OutsideChangeCase::Outcome::OutsideKept,
                                        true},
                      OutsideChangeCase{"SaveAnyway",
                                        {core::OutsideChangeAnswer::SaveAnyway},
                                        OutsideChangeCase::Outcome::DrillWritten,
                                        false},
                      OutsideChangeCase{"SaveElsewhere",
                                        {core::OutsideChangeAnswer::SaveElsewhere},
                                        OutsideChangeCase::Outcome::WrittenElsewhere,
                                        false},
                      OutsideChangeCase{"Cancel",
                                        {core::OutsideChangeAnswer::Cancel},
                                        OutsideChangeCase::Outcome::OutsideKept,
                                        false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(LoadSaveTest, SaveOverAnUnchangedFileAsksNothing) {
    load(deckOf("2", 3));
    drill.Button6Click();
    dialogs.saveAnswers = {folder.path() / "deck.dat"};
    drill.HozonClick();
    drill.Button6Click();
    dialogs.saveAnswers = {folder.path() / "deck.dat"};
    drill.HozonClick();
    EXPECT_TRUE(dialogs.outsideChangeQuestions.empty());
    EXPECT_EQ(readFile(folder.path() / "deck.dat"), fileBytes(deckOf("2", 3)));
}

TEST_F(LoadSaveTest, LoadAsksOnlyOverAnotherWindowsUnsavedChanges) {
    load(deckOf("2", 3));
    core::SharedDeck& deck = *drill.sharedDeck();
    const int editor = 0;
    deck.edit(&editor, [](core::LineList& lines) { lines.put(3, core::Text("edited")); });

    writeFile(folder.path() / "second.dat", fileBytes(deckOf("1", 1)));
    dialogs.openAnswers = {folder.path() / "second.dat"};
    drill.YomikomiClick();
    EXPECT_EQ(dialogs.dropQuestions, 1);
    EXPECT_EQ(line(3), "edited");
    EXPECT_EQ(state().FileName, folder.path() / "deck.dat");

    dialogs.dropOthersChanges = true;
    dialogs.openAnswers = {folder.path() / "second.dat"};
    drill.YomikomiClick();
    EXPECT_EQ(dialogs.dropQuestions, 2);
    EXPECT_EQ(deckLines(), deckOf("1", 1));
}

TEST_F(LoadSaveTest, ChangesMadeElsewhereShowAtOnce) {
    load(deckOf("3", 3));
    core::SharedDeck& deck = *drill.sharedDeck();
    const int editor = 0;
    drill.SusumeruClick();
    drill.SusumeruClick();
    drill.SusumeruClick();
    ASSERT_EQ(state().Pos, 9);

    // The card on show is edited: the boxes show the new text where the drill stands.
    deck.edit(&editor, [](core::LineList& lines) { lines.put(9, core::Text("new question")); });
    drill.deckChangedElsewhere(core::SharedDeck::Change::Edited);
    EXPECT_EQ(state().Pos, 9);
    EXPECT_EQ(shown(view().label6), "new question");

    // The card on show is deleted: the pass starts again at the header.
    deck.edit(&editor, [](core::LineList& lines) {
        lines.remove(9, 3);
        lines.put(1, core::Text("2"));
    });
    drill.deckChangedElsewhere(core::SharedDeck::Change::Edited);
    EXPECT_EQ(state().Pos, 0);
    EXPECT_EQ(shown(view().nmon), "未修 2");

    // Saved elsewhere under a new name: named as the drill's own save names it.
    deck.lines().save(folder.path() / "renamed.dat");
    deck.saved(folder.path() / "renamed.dat", &editor);
    drill.deckChangedElsewhere(core::SharedDeck::Change::Saved);
    EXPECT_EQ(state().FileName, folder.path() / "renamed.dat");
    EXPECT_EQ(view().windowCaption.file, folder.path() / "renamed.dat");
}

struct EncodingCase {
    const char* name;
    Lines lines;
    core::TextEncoding encoding;
};

class DeckEncodingOnLoadTest : public LoadSaveTest,
                               public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(DeckEncodingOnLoadTest, LoadChoosesHowTheScreenReadsTheDeck) {
    load(GetParam().lines);
    EXPECT_EQ(view().deckEncoding, GetParam().encoding);
}

INSTANTIATE_TEST_SUITE_P(
    Decks, DeckEncodingOnLoadTest,
    ::testing::Values(
        EncodingCase{"Ascii", deckOf("1", 1), core::TextEncoding::ShiftJis},
        EncodingCase{"Utf8", Lines{"題", "1", "12", "q", "答え", ""}, core::TextEncoding::Utf8},
        // 表 in Shift-JIS (0x95 0x5C) after a line of valid UTF-8: not UTF-8 as a whole.
        EncodingCase{"ShiftJisAfterUtf8", Lines{"題", "1", "12", "\x95\x5C", "a", ""},
                     core::TextEncoding::ShiftJis}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace drill::test
