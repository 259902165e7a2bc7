#include "DrillFixture.h"
#include "core/Errors.h"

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
    state().ViewMode = 100;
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
    if (expected.applied) {
        EXPECT_EQ(view().loadedFontSizes.serial, 1u);
        EXPECT_EQ(view().loadedFontSizes.box1Points, expected.fontSize);
        EXPECT_EQ(view().loadedFontSizes.box2Points, expected.fontSize - 2);
    } else {
        EXPECT_EQ(view().loadedFontSizes.serial, 0u);
    }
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
    EXPECT_EQ(view().loadedFontSizes.serial, 2u);
    EXPECT_EQ(view().loadedFontSizes.box1Points, 20);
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
    load(deckOf("0", 0));
    state().Deck->clear();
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
    state().ViewMode = 100;
    useDeck(deckOf("1", 1));

    drill.loadFile(file);

    EXPECT_EQ(deckLines(), deckOf("2", 3, "20"));
    EXPECT_EQ(state().FileName, file);
    EXPECT_EQ(state().ViewMode, 50);
    EXPECT_EQ(view().windowCaption.file, byDialog.windowCaption.file);
    EXPECT_EQ(shown(view().label6), shown(byDialog.label6));
    EXPECT_EQ(shown(view().nmon), shown(byDialog.nmon));
    EXPECT_EQ(view().loadedFontSizes.box1Points, 20);
    EXPECT_EQ(view().loadedFontSizes.serial, byDialog.loadedFontSizes.serial + 1);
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

TEST_F(LoadSaveTest, DeckRevisionRisesOnlyWithCommandsThatChangeTheLines) {
    const std::uint64_t atStart = drill.deckRevision();
    load(deckOf("2", 3));
    const std::uint64_t loaded = drill.deckRevision();
    EXPECT_GT(loaded, atStart);
    EXPECT_FALSE(drill.deckChangedSinceFile());
    drill.SusumeruClick();
    drill.MiruClick();
    dialogs.messageAnswers = {IDNO};
    drill.SakujoClick();
    EXPECT_EQ(drill.deckRevision(), loaded);

    dialogs.messageAnswers = {IDYES};
    drill.SakujoClick();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    const std::uint64_t memorised = drill.deckRevision();
    EXPECT_GT(memorised, loaded);
    EXPECT_TRUE(drill.deckChangedSinceFile());
    dialogs.saveAnswers = {folder.path() / "copy.dat"};
    drill.HozonClick();
    EXPECT_EQ(drill.deckRevision(), memorised);
    EXPECT_FALSE(drill.deckChangedSinceFile());

    drill.Button6Click();
    EXPECT_GT(drill.deckRevision(), memorised);
    EXPECT_TRUE(drill.deckChangedSinceFile());
    dialogs.saveAnswers = {folder.path() / "missing" / "copy.dat"};
    EXPECT_ANY_THROW(drill.HozonClick());
    EXPECT_TRUE(drill.deckChangedSinceFile());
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
