#include "review/ReviewSettings.h"

#include "TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace review;
using testing_support::TemporaryFolder;

void writeFile(const std::filesystem::path& file, const std::string& contents) {
    std::ofstream(file, std::ios::binary) << contents;
}

TEST(ReviewSettingsTest, SavedSettingsComeBack) {
    TemporaryFolder folder;
    const ReviewSettings chosen{
        .desiredRetention = 0.85, .typedAnswers = true, .strictComparison = true};
    saveReviewSettings(chosen, folder.path() / "made-on-save");
    const ReviewSettings read = loadReviewSettings(folder.path() / "made-on-save");
    EXPECT_DOUBLE_EQ(read.desiredRetention, 0.85);
    EXPECT_TRUE(read.typedAnswers);
    EXPECT_TRUE(read.strictComparison);
}

// Whatever the file holds, the review opens with sound settings: each bad value falls back on
// its own default and leaves the others as read.
TEST(ReviewSettingsTest, BadValuesFallBackOneByOne) {
    struct Case {
        std::string contents;
        double retention;
        bool typed;
    };
    const Case cases[] = {
        {"", 0.90, false},
        {"desired-retention=0.97\ntyped-answers=yes\n", 0.97, true},
        {"desired-retention=0.98\ntyped-answers=yes\n", 0.90, true},
        {"desired-retention=0.69\n", 0.90, false},
        {"desired-retention=nan\n", 0.90, false},
        {"desired-retention=0.8x\ntyped-answers=maybe\n", 0.90, false},
        {"colour=blue\r\ndesired-retention=0.75", 0.75, false},
        {std::string(100000, 'x') + "\ndesired-retention=0.8\n", 0.80, false},
        {std::string("\0\1\2binary", 9), 0.90, false},
    };
    for (const Case& row : cases) {
        TemporaryFolder folder;
        writeFile(folder.path() / "review.conf", row.contents);
        const ReviewSettings read = loadReviewSettings(folder.path());
        EXPECT_DOUBLE_EQ(read.desiredRetention, row.retention) << row.contents.substr(0, 40);
        EXPECT_EQ(read.typedAnswers, row.typed) << row.contents.substr(0, 40);
    }
}

} // namespace
