// A save that fails must leave the deck file the user had, byte for byte, and nothing else in
// its folder; one that succeeds must leave the whole new deck with the old file's mode.

#include "ChildProcess.h"
#include "DeckFixtures.h"
#include "ErrorReport.h"
#include "ScratchFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reliability {
namespace {

using Names = std::vector<std::string>;

// The file-size limit makes write() stop short with EFBIG, as a full disk does, without the
// mount rights a small file system of our own would need.
std::string saveUnderFileSizeLimit(const core::LineList& deck, const std::filesystem::path& target,
                                   rlim_t limit) {
    const rlimit fileSize{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
        return "setrlimit failed";
    std::signal(SIGXFSZ, SIG_IGN);
    return errorRaisedBy([&] { deck.save(target); });
}

TEST(SaveWhenTheDiskFills, KeepsTheOldDeckOrWritesTheNewOneComplete) {
    const core::LineList deck = deckOfLines(3000);
    const std::string newBytes = deck.text();
    ASSERT_GT(newBytes.size(), 65536u);

    struct Row {
        rlim_t limit;
        bool fits;
    };
    const Row rows[] = {
        {0, false},
        {1, false},
        {4096, false},
        {newBytes.size() - 1, false},
        {newBytes.size(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("file size limit " + std::to_string(row.limit));
        ScratchFolder folder;
        const auto target = folder / "deck.dat";
        writeFile(target, kOldDeckBytes, 0640);

        const ChildOutcome outcome =
            runInChild([&] { return saveUnderFileSizeLimit(deck, target, row.limit); });

        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.report, row.fits ? "none" : kWriteError);
        EXPECT_EQ(readFile(target), row.fits ? newBytes : kOldDeckBytes);
        EXPECT_EQ(permissionBits(target), 0640u);
        EXPECT_EQ(folderEntries(folder.path()), Names{"deck.dat"});
    }
}

TEST(SaveWhenTheDiskFills, UnderANewNameLeavesNoFileAtAll) {
    const core::LineList deck = deckOfLines(3000);
    ScratchFolder folder;
    const auto target = folder / "new.dat";

    const ChildOutcome outcome =
        runInChild([&] { return saveUnderFileSizeLimit(deck, target, 1000); });

    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.report, kWriteError);
    EXPECT_EQ(folderEntries(folder.path()), Names{});
}

TEST(SaveWhenTheDiskFills, AProcessKilledMidwayStillLeavesTheOldDeckWhole) {
    // Without SIGXFSZ ignored the kernel ends the process in the middle of the write: the
    // nearest thing to a crash or a power cut during a save.
    const core::LineList deck = deckOfLines(3000);
    ScratchFolder folder;
    const auto target = folder / "deck.dat";
    writeFile(target, kOldDeckBytes);

    const ChildOutcome outcome = runInChild([&] {
        const rlimit fileSize{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
        std::signal(SIGXFSZ, SIG_DFL);
        return errorRaisedBy([&] { deck.save(target); });
    });

    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.signal, SIGXFSZ);
    EXPECT_EQ(readFile(target), kOldDeckBytes);
}

TEST(SaveIntoAReadOnlyFolder, FailsAndChangesNothing) {
    // Root may write into any folder, so the save runs as an ordinary user.
    for (const bool deckExists : {true, false}) {
        SCOPED_TRACE(deckExists ? "over an existing deck" : "under a new name");
        ScratchFolder scratch;
        const auto folder = scratch / "locked";
        std::filesystem::create_directory(folder);
        const auto target = folder / "deck.dat";
        if (deckExists)
            writeFile(target, kOldDeckBytes, 0666);
        std::filesystem::permissions(folder, std::filesystem::perms(0555));
        const Names before = folderEntries(folder);
        const core::LineList deck = deckOfLines(10);

        const ChildOutcome outcome =
            runInChild([&] { return errorRaisedBy([&] { deck.save(target); }); },
                       Privileges::DropRootToNobody);

        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.report, createErrorFor(target));
        EXPECT_EQ(folderEntries(folder), before);
        if (deckExists) {
            EXPECT_EQ(readFile(target), kOldDeckBytes);
        }
    }
}

TEST(SaveOverAReadOnlyTarget, FailsAndChangesNothing) {
    // A file without any write bit stays unwritten even for root, who could replace it.
    for (const mode_t mode : {0444u, 0400u, 0000u, 0555u}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        ScratchFolder folder;
        const auto target = folder / "deck.dat";
        writeFile(target, kOldDeckBytes, mode);

        EXPECT_EQ(errorRaisedBy([&] { deckOfLines(10).save(target); }), createErrorFor(target));

        EXPECT_EQ(readFile(target), kOldDeckBytes);
        EXPECT_EQ(permissionBits(target), mode);
        EXPECT_EQ(folderEntries(folder.path()), Names{"deck.dat"});
    }
}

TEST(SaveOverAReadOnlyTarget, FailsForAUserWhoMayNotWriteIt) {
    if (!runningAsRoot())
        GTEST_SKIP() << "needs a file owned by another user";
    ScratchFolder folder;
    // The folder is open to everyone, so only the file's own bits stand in the way.
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0777));
    const auto target = folder / "deck.dat";
    writeFile(target, kOldDeckBytes, 0644);
    const core::LineList deck = deckOfLines(10);

    const ChildOutcome outcome = runInChild(
        [&] { return errorRaisedBy([&] { deck.save(target); }); }, Privileges::DropRootToNobody);

    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.report, createErrorFor(target));
    EXPECT_EQ(readFile(target), kOldDeckBytes);
    EXPECT_EQ(folderEntries(folder.path()), Names{"deck.dat"});
}

TEST(SaveToATargetThatIsNoFile, FailsAndChangesNothing) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "folder.dat");
    writeFile(folder / "folder.dat" / "inside", "kept");
    for (const auto& target : {folder / "folder.dat", folder / "missing" / "deck.dat"}) {
        SCOPED_TRACE(target.string());
        EXPECT_EQ(errorRaisedBy([&] { deckOfLines(10).save(target); }), createErrorFor(target));
        EXPECT_EQ(folderEntries(folder.path()), Names{"folder.dat"});
        EXPECT_EQ(readFile(folder / "folder.dat" / "inside"), "kept");
    }
}

class SaveThroughALink : public ::testing::Test {
protected:
    ScratchFolder folder;
    ScratchFolder elsewhere;
    const core::LineList deck = deckOfLines(10);
    const std::string newBytes = deck.text();
};

TEST_F(SaveThroughALink, WritesTheFileItNamesAndKeepsTheLink) {
    const auto real = folder / "real.dat";
    writeFile(real, kOldDeckBytes, 0640);
    std::filesystem::create_symlink("real.dat", folder / "link.dat");

    deck.save(folder / "link.dat");

    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.dat"));
    EXPECT_EQ(std::filesystem::read_symlink(folder / "link.dat"), "real.dat");
    EXPECT_EQ(readFile(real), newBytes);
    EXPECT_EQ(permissionBits(real), 0640u);
    EXPECT_EQ(folderEntries(folder.path()), (Names{"link.dat", "real.dat"}));
}

TEST_F(SaveThroughALink, FollowsAChainOfLinksIntoAnotherFolder) {
    const auto real = elsewhere / "real.dat";
    writeFile(real, kOldDeckBytes);
    std::filesystem::create_symlink(real, elsewhere / "second.dat");
    std::filesystem::create_symlink(elsewhere / "second.dat", folder / "first.dat");

    deck.save(folder / "first.dat");

    EXPECT_EQ(readFile(real), newBytes);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "first.dat"));
    EXPECT_TRUE(std::filesystem::is_symlink(elsewhere / "second.dat"));
    EXPECT_EQ(folderEntries(folder.path()), Names{"first.dat"});
    EXPECT_EQ(folderEntries(elsewhere.path()), (Names{"real.dat", "second.dat"}));
}

TEST_F(SaveThroughALink, ToAFileNotYetWrittenCreatesThatFile) {
    std::filesystem::create_symlink(elsewhere / "later.dat", folder / "link.dat");

    deck.save(folder / "link.dat");

    EXPECT_EQ(readFile(elsewhere / "later.dat"), newBytes);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.dat"));
}

TEST_F(SaveThroughALink, ToAReadOnlyFileFailsNamingTheLink) {
    const auto real = elsewhere / "real.dat";
    writeFile(real, kOldDeckBytes, 0444);
    std::filesystem::create_symlink(real, folder / "link.dat");

    EXPECT_EQ(errorRaisedBy([&] { deck.save(folder / "link.dat"); }),
              createErrorFor(folder / "link.dat"));

    EXPECT_EQ(readFile(real), kOldDeckBytes);
    EXPECT_EQ(folderEntries(elsewhere.path()), Names{"real.dat"});
}

TEST_F(SaveThroughALink, InALoopFailsAndLeavesTheLinks) {
    std::filesystem::create_symlink("second.dat", folder / "first.dat");
    std::filesystem::create_symlink("first.dat", folder / "second.dat");

    EXPECT_EQ(errorRaisedBy([&] { deck.save(folder / "first.dat"); }),
              createErrorFor(folder / "first.dat"));

    EXPECT_TRUE(std::filesystem::is_symlink(folder / "first.dat"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "second.dat"));
    EXPECT_EQ(folderEntries(folder.path()), (Names{"first.dat", "second.dat"}));
}

TEST(SaveOverAFileWithUnusualPermissions, KeepsItsModeAndOwner) {
    for (const mode_t mode : {0604u, 0755u, 0600u, 0620u, 0666u, 02644u}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        ScratchFolder folder;
        const auto target = folder / "deck.dat";
        writeFile(target, kOldDeckBytes, mode);
        if (runningAsRoot()) {
            // A change of owner may clear the set-id bits, so the mode is set again after it.
            ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        }
        const core::LineList deck = deckOfLines(10);

        deck.save(target);

        EXPECT_EQ(readFile(target), deck.text());
        EXPECT_EQ(permissionBits(target), mode);
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        if (runningAsRoot()) {
            EXPECT_EQ(st.st_uid, kNobody);
            EXPECT_EQ(st.st_gid, kNobody);
        }
        EXPECT_EQ(folderEntries(folder.path()), Names{"deck.dat"});
    }
}

} // namespace
} // namespace reliability
