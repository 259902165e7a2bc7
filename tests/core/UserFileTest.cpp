#include "core/UserFile.h"

#include "CurrentFolder.h"
#include "TemporaryFolder.h"
#include "TextPrinter.h"
#include "core/Errors.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Runs each case in a folder of its own as the current directory, and goes back afterwards.
class UserFile : public testing::Test {
protected:
    testing_support::TemporaryFolder folder_;
    testing_support::CurrentFolder current_{folder_.path()};
};

struct UserFileCase {
    const char* name;
    std::optional<std::string> bytes; // no file at all when empty
    std::string title;
    std::string prompt;
    std::string error;
};

const std::string kIndexError = "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています ";
const std::string kTitle(core::kDefaultTitle);
const std::string kPrompt(core::kDefaultPrompt);

const std::vector<UserFileCase> kCases = {
    {"marker", "Title\r\n5103\r\nPrompt\r\nfree\r\ntext\r\n", "Title", "Prompt", ""},
    {"lone LF ends", "Title\n5103\nPrompt\nfree", "Title", "Prompt", ""},
    {"Shift-JIS bytes", "\x83\x79\x83\x8B\r\n5103\r\n\x95\x5C\r\n", "\x83\x79\x83\x8B", "\x95\x5C",
     ""},
    {"empty title", "\r\n5103\r\nPrompt\r\n", "", "Prompt", ""},
    {"empty prompt", "Title\r\n5103\r\n\r\n", "Title", "", ""},
    {"blank before", "Title\r\n 5103\r\nPrompt\r\n", kTitle, kPrompt, ""},
    {"blank after", "Title\r\n5103 \r\nPrompt\r\n", kTitle, kPrompt, ""},
    {"leading zero", "Title\r\n05103\r\nPrompt\r\n", kTitle, kPrompt, ""},
    {"sign", "Title\r\n+5103\r\nPrompt\r\n", kTitle, kPrompt, ""},
    {"another number", "Title\r\n5104\r\nPrompt\r\n", kTitle, kPrompt, ""},
    {"two lines, no marker", "Title\r\n1234\r\n", kTitle, kPrompt, ""},
    {"two lines with marker", "Title\r\n5103\r\n", "Title", "", kIndexError + "(2)"},
    {"one line", "Title\r\n", "", "", kIndexError + "(1)"},
    {"empty file", "", "", "", kIndexError + "(1)"},
    {"no file", std::nullopt, "", "", "ﾌｧｲﾙ user103.txt は開けません"},
};

TEST_F(UserFile, TitleAndPromptFollowTheMarkerLine) {
    for (const auto& [name, bytes, title, prompt, error] : kCases) {
        SCOPED_TRACE(name);
        std::filesystem::remove(core::kUserFileName);
        if (bytes)
            testing_support::writeFile(folder_ / core::kUserFileName, *bytes);

        core::LineList userLines;
        core::Text titleText;
        core::Text promptText;
        std::string raised;
        std::optional<core::UserTexts> source;
        try {
            source = core::chooseTitleAndPrompt(userLines, titleText, promptText);
        } catch (const core::Exception& exception) {
            raised = exception.what();
        }
        EXPECT_EQ(raised, error);
        EXPECT_EQ(titleText, title);
        EXPECT_EQ(promptText, prompt);
        if (error.empty()) {
            EXPECT_EQ(source,
                      title == kTitle ? core::UserTexts::BuiltIn : core::UserTexts::FromFile);
        }
    }
}

TEST_F(UserFile, TheOpenErrorAndTheIndexErrorAreTheListsOwnKinds) {
    core::LineList userLines;
    core::Text titleText;
    core::Text promptText;
    EXPECT_THROW(core::chooseTitleAndPrompt(userLines, titleText, promptText), core::EFOpenError);
    testing_support::writeFile(folder_ / core::kUserFileName, "only\r\n");
    EXPECT_THROW(core::chooseTitleAndPrompt(userLines, titleText, promptText),
                 core::EStringListError);
}

TEST_F(UserFile, IsLookedUpInTheCurrentFolderOnly) {
    testing_support::writeFile(folder_ / core::kUserFileName, "Title\r\n5103\r\nPrompt\r\n");
    std::filesystem::create_directory("elsewhere");
    std::filesystem::current_path("elsewhere");
    core::LineList userLines;
    core::Text titleText;
    core::Text promptText;
    EXPECT_THROW(core::chooseTitleAndPrompt(userLines, titleText, promptText), core::EFOpenError);
    EXPECT_TRUE(titleText.empty() && promptText.empty());
}

} // namespace
