#include "DrillFixture.h"
#include "core/Errors.h"

#include <optional>

namespace drill::test {
namespace {

constexpr std::int64_t kClockSeconds = 1700000123;

class StartUpTest : public DrillFixture {
protected:
    StartUpTest()
        : current(folder.path()) {
        clockSeconds = kClockSeconds;
    }

    // Runs the start-up with the current folder holding the given user file, or none; returns
    // the message of the error it ended with, or "".
    std::string startWith(const std::optional<std::string>& userFile) {
        if (userFile)
            writeFile(folder / "user103.txt", *userFile);
        try {
            drill.FormCreate();
        } catch (const core::Exception& error) {
            return error.what();
        }
        return "";
    }

    CurrentFolder current;
};

struct UserFileCase {
    const char* name;
    std::optional<std::string> file;
    const char* error;
    const char* title;
    const char* prompt;
};

class UserFileTest : public StartUpTest, public ::testing::WithParamInterface<UserFileCase> {};

TEST_P(UserFileTest, UserFileDecidesTitleAndPrompt) {
    const UserFileCase& expected = GetParam();
    EXPECT_EQ(startWith(expected.file), expected.error);

    const DrillState& started = state();
    const CardView& shownView = view();
    EXPECT_EQ(started.TitleText, std::string_view(expected.title));
    EXPECT_EQ(started.PromptText, std::string_view(expected.prompt));
    EXPECT_EQ(started.UserLines, nullptr);
    ASSERT_NE(started.Deck, nullptr);
    EXPECT_EQ(started.Deck->count(), 0);

    if (std::string_view(expected.error).empty()) {
        EXPECT_EQ(shown(shownView.windowCaption.title), expected.title);
        EXPECT_EQ(shownView.windowCaption.file, std::nullopt);
        EXPECT_EQ(shown(shownView.label6), expected.prompt);
        EXPECT_FALSE(shownView.bitBtn2Enabled);
        EXPECT_EQ(random.seeded, static_cast<std::uint32_t>(kClockSeconds));
    } else {
        // The steps after the failure did not run: the window keeps its design.
        EXPECT_EQ(shown(shownView.windowCaption.title), "☆ソラノキ");
        EXPECT_EQ(shown(shownView.label6), "構文憶える");
        EXPECT_TRUE(shownView.bitBtn2Enabled);
        EXPECT_EQ(random.seeded, std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, UserFileTest,
    ::testing::Values(
        UserFileCase{"Valid", "My title\r\n5103\r\nMy prompt\r\nfree text\r\n", "", "My title",
                     "My prompt"},
        UserFileCase{"ValidWithLoneLineFeeds", "My title\n5103\nMy prompt\n", "", "My title",
                     "My prompt"},
        UserFileCase{"MarkerWithBlank", "T\r\n5103 \r\nP\r\n", "", "☆ソラノキ",
                     " ペルナロ  Ver 1.03"},
        UserFileCase{"MarkerWithLeadingZero", "T\r\n05103\r\nP\r\n", "", "☆ソラノキ",
                     " ペルナロ  Ver 1.03"},
        UserFileCase{"TwoLinesWithoutMarker", "T\r\n+5103\r\n", "", "☆ソラノキ",
                     " ペルナロ  Ver 1.03"},
        UserFileCase{"TwoLinesWithMarker", "T\r\n5103\r\n", "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (2)",
                     "T", ""},
        UserFileCase{"Empty", "", "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (1)", "", ""},
        UserFileCase{"OneLine", "T\r\n", "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (1)", "", ""},
        UserFileCase{"Missing", std::nullopt, "ﾌｧｲﾙ user103.txt は開けません", "", ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StartUpTest, BuiltInTextsAreTheProgramsOwnWords) {
    // A Shift-JIS user file without the marker: the built-in texts must not be read as its bytes.
    startWith(std::string("\x83\x5C\x83\x89\r\n1\r\n"));
    EXPECT_EQ(drill.view().userFileEncoding, core::TextEncoding::ShiftJis);
    EXPECT_EQ(drill.view().windowCaption.title, ScreenText::ownText("☆ソラノキ"));
    EXPECT_EQ(drill.view().label6, ScreenText::ownText(" ペルナロ  Ver 1.03"));
}

TEST_F(StartUpTest, UserFileTextsCarryTheFilesEncoding) {
    startWith(std::string("題名\r\n5103\r\n始めましょう\r\n"));
    EXPECT_EQ(drill.view().userFileEncoding, core::TextEncoding::Utf8);
    EXPECT_EQ(drill.view().label6.encoding, core::TextEncoding::Utf8);

    drill.state().Deck->assign(fileBytes(deckOf("1", 1)));
    dialogs.saveAnswers = {folder.path() / "x.dat"};
    drill.HozonClick();
    EXPECT_EQ(drill.view().windowCaption.title.encoding, core::TextEncoding::Utf8);
    EXPECT_EQ(shown(drill.view().windowCaption.title), "題名");
}

TEST_F(StartUpTest, FailedStartLeavesAWorkingDrill) {
    startWith("T\r\n5103\r\n");
    dialogs.openAnswers = {writeFile(folder / "deck.dat", fileBytes(deckOf("1", 1)))};
    drill.YomikomiClick();
    EXPECT_EQ(shown(drill.view().windowCaption.title), "T");
    EXPECT_EQ(drill.view().windowCaption.file, folder.path() / "deck.dat");
    drill.SusumeruClick();
    EXPECT_EQ(shown(drill.view().label6), "c1 q");
}

} // namespace
} // namespace drill::test
