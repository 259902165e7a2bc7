#include "review/ReviewSettings.h"

#include "TemporaryFolder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace review;
using testing_support::TemporaryFolder;

void writeFile(const std::filesystem::path& file, const std::string& contents) {
    std::ofstream(file, std::ios::binary) << contents;
}

std::string allOf(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems)
        text += problem + '\n';
    return text;
}

TEST(ReviewSettingsTest, SavedSettingsComeBack) {
    TemporaryFolder folder;
    const ReviewSettings chosen{
        .desiredRetention = 0.85, .typedAnswers = true, .strictComparison = true, .problems = {}};
    saveReviewSettings(chosen, folder.path() / "made-on-save");
    const ReviewSettings read = loadReviewSettings(folder.path() / "made-on-save");
    EXPECT_DOUBLE_EQ(read.desiredRetention, 0.85);
    EXPECT_TRUE(read.typedAnswers);
    EXPECT_TRUE(read.strictComparison);
    EXPECT_TRUE(read.problems.empty());
}

// Whatever the file holds, the review opens with sound settings: each bad value falls back on
// its own default, leaves the others as read, and is reported once with its line and what was
// used instead; what an editor elsewhere leaves (CR LF, blanks around "=", a byte-order mark) is
// read as meant.
TEST(ReviewSettingsTest, EachLineIsTakenOrReported) {
    struct Case {
        std::string contents;
        double retention;
        bool typed;
        // One piece of text from each problem reported, in order; none for a file read whole.
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"", 0.90, false, {}},
        {"desired-retention=0.97\ntyped-answers=yes\n", 0.97, true, {}},
        {"desired-retention=0.8\r\ntyped-answers=yes\r\n", 0.80, true, {}},
        {"desired-retention = 0.8\n\ttyped-answers\t=  yes \n\n", 0.80, true, {}},
        {"\xEF\xBB\xBF"
         "desired-retention=0.8\n",
         0.80,
         false,
         {}},
        {"\xEF\xBB\xBF"
         "desired-retention = 0.75\r\n# mine\r\n",
         0.75,
         false,
         {}},
        {"desired-retention=0.98\ntyped-answers=yes\n",
         0.90,
         true,
         {"1 行目: 目標の記憶率「0.98」は 0.70〜0.97 の数ではないので、0.90 を使います"}},
        {"desired-retention=0.69\n", 0.90, false, {"1 行目"}},
        {"desired-retention=nan\n", 0.90, false, {"「nan」"}},
        {"desired-retention=0.8x\ntyped-answers=maybe\n",
         0.90,
         false,
         {"1 行目", "2 行目: typed-answers の値「maybe」は yes か no ではないので、no を使います"}},
        {"colour=blue\r\ndesired-retention=0.75",
         0.75,
         false,
         {"1 行目: 「colour」という設定はない"}},
        {"desired-retention 0.8\n",
         0.90,
         false,
         {"「desired-retention 0.8」は「名前=値」の形ではない"}},
        {std::string("\0\1\2binary", 9), 0.90, false, {"「???binary」"}},
        {std::string(100000, 'x') + "\ndesired-retention=0.8\n",
         0.90,
         false,
         {"大きすぎる (64 KB を超える) ので読みません。初期値を使います"}},
        {"a\nb\nc\nd\ne\nf\ng\ndesired-retention=0.8\n",
         0.80,
         false,
         {"1 行目", "2 行目", "3 行目", "4 行目", "5 行目", "ほかにも読めない行が 2 行"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.contents.substr(0, 40));
        TemporaryFolder folder;
        writeFile(folder / "review.conf", row.contents);
        const ReviewSettings read = loadReviewSettings(folder.path());
        EXPECT_DOUBLE_EQ(read.desiredRetention, row.retention);
        EXPECT_EQ(read.typedAnswers, row.typed);
        ASSERT_EQ(read.problems.size(), row.problems.size()) << allOf(read.problems);
        for (std::size_t i = 0; i < row.problems.size(); ++i) {
            EXPECT_NE(read.problems[i].find(row.problems[i]), std::string::npos)
                << read.problems[i];
            EXPECT_NE(read.problems[i].find((folder / "review.conf").string()), std::string::npos);
        }
    }
}

// What is not a small regular file is not read: nothing waits on a pipe or reads a device
// without end, and the defaults are used with a word about why. A link the learner made to a
// settings file elsewhere is read as the file.
TEST(ReviewSettingsTest, OnlyASmallRegularFileIsRead) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& file)> put;
        double retention;
        const char* problem;
    };
    const Case cases[] = {
        {"a pipe", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, 0.90,
         "普通のファイルではないので読みません。初期値を使います"},
        {"a link to /dev/zero",
         [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); }, 0.90,
         "普通のファイルではない"},
        {"a folder", [](const auto& file) { std::filesystem::create_directory(file); }, 0.90,
         "普通のファイルではない"},
        {"a link to a settings file",
         [](const auto& file) {
             writeFile(file.parent_path() / "elsewhere.conf", "desired-retention=0.85\n");
             std::filesystem::create_symlink("elsewhere.conf", file);
         },
         0.85, nullptr},
        {"a dangling link",
         [](const auto& file) { std::filesystem::create_symlink("gone.conf", file); }, 0.90,
         nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        TemporaryFolder folder;
        row.put(folder / "review.conf");
        const ReviewSettings read = loadReviewSettings(folder.path());
        EXPECT_DOUBLE_EQ(read.desiredRetention, row.retention);
        if (row.problem == nullptr) {
            EXPECT_TRUE(read.problems.empty()) << allOf(read.problems);
        } else {
            ASSERT_EQ(read.problems.size(), 1u) << allOf(read.problems);
            EXPECT_NE(read.problems[0].find(row.problem), std::string::npos) << read.problems[0];
        }
    }
}

} // namespace
