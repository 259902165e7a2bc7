#include "core/SafeFile.h"

#include "TemporaryFolder.h"
#include "core/Errors.h"
#include "core/LineList.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

using Names = std::vector<std::string>;
using testing_support::folderEntries;
using testing_support::permissionBits;

void save(const std::filesystem::path& path, std::string_view bytes) {
    core::replaceFileContents(path, bytes.data(), bytes.size(), core::FlushToDisk::Yes);
}

TEST(SafeFile, ReplacesAnExistingFileAndLeavesNothingElseBehind) {
    testing_support::TemporaryFolder folder;
    testing_support::writeFile(folder / "deck.dat", "an older and much longer text\r\n");
    ::chmod((folder / "deck.dat").c_str(), 0640);

    save((folder / "deck.dat"), "new\r\n");
    EXPECT_EQ(testing_support::readFile(folder / "deck.dat"), "new\r\n");
    EXPECT_EQ(permissionBits(folder / "deck.dat"), 0640u);
    EXPECT_EQ(folderEntries(folder.path()), Names{"deck.dat"});

    save((folder / "deck.dat"), "");
    EXPECT_EQ(testing_support::readFile(folder / "deck.dat"), "");
}

TEST(SafeFile, ANewFileGetsTheUsualMode) {
    testing_support::TemporaryFolder folder;
    const mode_t previous = ::umask(027);
    save((folder / "fresh.dat"), "x\r\n");
    ::umask(previous);
    EXPECT_EQ(permissionBits(folder / "fresh.dat"), 0640u);
    EXPECT_EQ(folderEntries(folder.path()), Names{"fresh.dat"});
}

TEST(SafeFile, WritesThroughALinkToTheFileItNames) {
    testing_support::TemporaryFolder folder;
    std::filesystem::create_directory(folder / "decks");
    testing_support::writeFile(folder / "decks/deck.dat", "old\r\n");
    ::chmod((folder / "decks/deck.dat").c_str(), 0604);
    std::filesystem::create_symlink("decks/deck.dat", (folder / "link.dat"));
    std::filesystem::create_symlink("decks/later.dat", (folder / "dangling.dat"));

    save((folder / "link.dat"), "new\r\n");
    save((folder / "dangling.dat"), "created\r\n");

    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.dat"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling.dat"));
    EXPECT_EQ(testing_support::readFile(folder / "decks/deck.dat"), "new\r\n");
    EXPECT_EQ(permissionBits(folder / "decks/deck.dat"), 0604u);
    EXPECT_EQ(testing_support::readFile(folder / "decks/later.dat"), "created\r\n");
    EXPECT_EQ(folderEntries(folder.path()), (Names{"dangling.dat", "decks", "link.dat"}));
}

TEST(SafeFile, ATargetThatIsNoWritableFileRaisesTheCreateErrorAndStaysAsItWas) {
    testing_support::TemporaryFolder folder;
    testing_support::writeFile(folder / "readonly.dat", "kept\r\n");
    ::chmod((folder / "readonly.dat").c_str(), 0444);
    std::filesystem::create_directory(folder / "folder.dat");
    std::filesystem::create_symlink("loop-b", (folder / "loop-a"));
    std::filesystem::create_symlink("loop-a", (folder / "loop-b"));
    const Names before = folderEntries(folder.path());

    for (const char* name : {"readonly.dat", "folder.dat", "loop-a", "missing/deck.dat"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path target = (folder / name);
        try {
            save(target, "new\r\n");
            ADD_FAILURE() << "no error";
        } catch (const core::EFCreateError& error) {
            EXPECT_EQ(std::string(error.what()), "ﾌｧｲﾙ " + target.string() + " を作成できません");
        }
    }
    EXPECT_EQ(testing_support::readFile(folder / "readonly.dat"), "kept\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "loop-a"));
    EXPECT_EQ(folderEntries(folder.path()), before);
}

TEST(SafeFile, ANameAsLongAsTheFolderAllowsCanStillBeSaved) {
    testing_support::TemporaryFolder folder;
    const std::string longest(255, 'd');
    core::LineList list;
    list.assign("line\r\n");
    list.save((folder / longest), core::LineList::Flush::No);
    EXPECT_EQ(testing_support::readFile(folder / longest), "line\r\n");
    EXPECT_EQ(folderEntries(folder.path()), Names{longest});
}

} // namespace
