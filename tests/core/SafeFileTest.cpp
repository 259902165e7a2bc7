#include "core/SafeFile.h"

#include "LineListBytes.h"
#include "TemporaryFolder.h"
#include "core/Errors.h"
#include "core/LineList.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

mode_t modeOf(const std::filesystem::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

void save(const std::filesystem::path& path, std::string_view bytes) {
    core::replaceFileContents(path, bytes.data(), bytes.size(), core::FlushToDisk::Yes);
}

TEST(SafeFile, ReplacesAnExistingFileAndLeavesNothingElseBehind) {
    testing_support::TemporaryFolder folder;
    folder.write("deck.dat", "an older and much longer text\r\n");
    ::chmod(folder.file("deck.dat").c_str(), 0640);

    save(folder.file("deck.dat"), "new\r\n");
    EXPECT_EQ(testing_support::readBytes(folder.file("deck.dat")), "new\r\n");
    EXPECT_EQ(modeOf(folder.file("deck.dat")), 0640u);
    EXPECT_EQ(folder.listing(), "deck.dat");

    save(folder.file("deck.dat"), "");
    EXPECT_EQ(testing_support::readBytes(folder.file("deck.dat")), "");
}

TEST(SafeFile, ANewFileGetsTheUsualMode) {
    testing_support::TemporaryFolder folder;
    const mode_t previous = ::umask(027);
    save(folder.file("fresh.dat"), "x\r\n");
    ::umask(previous);
    EXPECT_EQ(modeOf(folder.file("fresh.dat")), 0640u);
    EXPECT_EQ(folder.listing(), "fresh.dat");
}

TEST(SafeFile, WritesThroughALinkToTheFileItNames) {
    testing_support::TemporaryFolder folder;
    std::filesystem::create_directory(folder.file("decks"));
    folder.write("decks/deck.dat", "old\r\n");
    ::chmod(folder.file("decks/deck.dat").c_str(), 0604);
    std::filesystem::create_symlink("decks/deck.dat", folder.file("link.dat"));
    std::filesystem::create_symlink("decks/later.dat", folder.file("dangling.dat"));

    save(folder.file("link.dat"), "new\r\n");
    save(folder.file("dangling.dat"), "created\r\n");

    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.dat")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("dangling.dat")));
    EXPECT_EQ(testing_support::readBytes(folder.file("decks/deck.dat")), "new\r\n");
    EXPECT_EQ(modeOf(folder.file("decks/deck.dat")), 0604u);
    EXPECT_EQ(testing_support::readBytes(folder.file("decks/later.dat")), "created\r\n");
    EXPECT_EQ(folder.listing(), "dangling.dat decks link.dat");
}

TEST(SafeFile, ATargetThatIsNoWritableFileRaisesTheCreateErrorAndStaysAsItWas) {
    testing_support::TemporaryFolder folder;
    folder.write("readonly.dat", "kept\r\n");
    ::chmod(folder.file("readonly.dat").c_str(), 0444);
    std::filesystem::create_directory(folder.file("folder.dat"));
    std::filesystem::create_symlink("loop-b", folder.file("loop-a"));
    std::filesystem::create_symlink("loop-a", folder.file("loop-b"));
    const std::string before = folder.listing();

    for (const char* name : {"readonly.dat", "folder.dat", "loop-a", "missing/deck.dat"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path target = folder.file(name);
        try {
            save(target, "new\r\n");
            ADD_FAILURE() << "no error";
        } catch (const core::EFCreateError& error) {
            EXPECT_EQ(std::string(error.what()), "ﾌｧｲﾙ " + target.string() + " を作成できません");
        }
    }
    EXPECT_EQ(testing_support::readBytes(folder.file("readonly.dat")), "kept\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("loop-a")));
    EXPECT_EQ(folder.listing(), before);
}

TEST(SafeFile, ANameAsLongAsTheFolderAllowsCanStillBeSaved) {
    testing_support::TemporaryFolder folder;
    const std::string longest(255, 'd');
    core::LineList list;
    testing_support::assignBytes(list, "line\r\n");
    list.save(folder.file(longest), core::LineList::Flush::No);
    EXPECT_EQ(testing_support::readBytes(folder.file(longest)), "line\r\n");
    EXPECT_EQ(folder.listing(), longest);
}

} // namespace
