// A save that fails must leave the deck file the user had, byte for byte, and nothing else in
// its folder; one that succeeds must leave the whole new deck with the old file's mode. A save
// cut short leaves nothing the next save does not remove.

#include "ChildProcess.h"
#include "DeckFixtures.h"
#include "ErrorReport.h"
#include "SystemFaults.h"
#include "TemporaryFolder.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reliability {
namespace {

using testing_support::folderEntries;
using testing_support::permissionBits;
using testing_support::readFile;
using testing_support::TemporaryFolder;
using testing_support::writeFile;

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
        TemporaryFolder folder;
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
    TemporaryFolder folder;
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
    TemporaryFolder folder;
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
    EXPECT_EQ(folderEntries(folder.path()), Names{"deck.dat"});
}

TEST(SaveWhenTheDiskFills, InPlaceFailsBeforeTheDeckChanges) {
    // A second name makes the save write the deck in place.
    const core::LineList deck = deckOfLines(3000);
    const std::string newBytes = deck.text();
    struct Row {
        rlim_t limit;
        bool fits;
    };
    const Row rows[] = {
        {0, false},
        {4096, false},
        {newBytes.size() - 1, false},
        {newBytes.size(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("file size limit " + std::to_string(row.limit));
        TemporaryFolder folder;
        const auto target = folder / "deck.dat";
        writeFile(target, kOldDeckBytes, 0640);
        std::filesystem::create_hard_link(target, folder / "second.dat");

        const ChildOutcome outcome =
            runInChild([&] { return saveUnderFileSizeLimit(deck, target, row.limit); });

        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.report, row.fits ? "none" : kWriteError);
        EXPECT_EQ(readFile(target), row.fits ? newBytes : kOldDeckBytes);
        EXPECT_EQ(readFile(folder / "second.dat"), readFile(target));
        EXPECT_EQ(permissionBits(target), 0640u);
        EXPECT_EQ(folderEntries(folder.path()), (Names{"deck.dat", "second.dat"}));
    }
}

TEST(SaveWhenTheDiskFills, OnARealDiskInPlaceFailsBeforeTheDeckChanges) {
    // The reservation itself meets the full disk here, on a small file system of the child's own.
    const core::LineList deck = deckOfLines(3000);
    const std::string newBytes = deck.text();
    ASSERT_GT(newBytes.size(), 100'000u);
    for (const std::size_t diskSize : {std::size_t{64 * 1024}, std::size_t{1024 * 1024}}) {
        SCOPED_TRACE("disk of " + std::to_string(diskSize) + " bytes");
        const bool fits = diskSize > newBytes.size();
        TemporaryFolder scratch;
        const auto disk = scratch / "disk";
        std::filesystem::create_directory(disk);

        const ChildOutcome outcome = runInChild([&]() -> std::string {
            if (!mountSmallDisk(disk, diskSize))
                return "cannot mount";
            const auto target = disk / "deck.dat";
            writeFile(target, kOldDeckBytes);
            std::filesystem::create_hard_link(target, disk / "second.dat");
            const std::string error = errorRaisedBy([&] { deck.save(target); });
            const std::string kept = readFile(target) == kOldDeckBytes ? "old deck"
                                     : readFile(target) == newBytes    ? "new deck"
                                                                       : "damaged deck";
            const bool linked = readFile(disk / "second.dat") == readFile(target);
            return error + ", " + kept + (linked ? " under both names" : " under one name");
        });

        if (outcome.report == "cannot mount")
            GTEST_SKIP() << "this machine lets no test mount a small file system";
        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.report, fits ? "none, new deck under both names"
                                       : kWriteError + ", old deck under both names");
    }
}

// Root may write into any folder, so these saves run as an ordinary user.
TEST(SaveCutShort, WithoutUnnamedFilesLeavesALeftoverThatTheNextSaveRemoves) {
    // Where the file system has no unnamed files, the new deck is written under a hidden name.
    const core::LineList deck = deckOfLines(3000);
    TemporaryFolder folder;
    const auto target = folder / "deck.dat";
    writeFile(target, kOldDeckBytes);
    const auto saveWithoutUnnamedFiles = [&](bool killed) {
        return runInChild([&]() -> std::string {
            if (!refuseUnnamedFiles())
                return "cannot refuse unnamed files";
            if (killed) {
                const rlimit fileSize{4096, 4096};
                ::setrlimit(RLIMIT_FSIZE, &fileSize);
                std::signal(SIGXFSZ, SIG_DFL);
            }
            return errorRaisedBy([&] { deck.save(target); });
        });
    };

    const ChildOutcome killed = saveWithoutUnnamedFiles(true);
    if (killed.report == "cannot refuse unnamed files")
        GTEST_SKIP() << "no system call filter on this processor";
    ASSERT_TRUE(killed.finished);
    EXPECT_EQ(killed.signal, SIGXFSZ);
    EXPECT_EQ(readFile(target), kOldDeckBytes);
    EXPECT_EQ(folderEntries(folder.path()).size(), 2u);

    const ChildOutcome saved = saveWithoutUnnamedFiles(false);
    ASSERT_TRUE(saved.finished);
    EXPECT_EQ(saved.report, "none");
    EXPECT_EQ(readFile(target), deck.text());
    EXPECT_EQ(folderEntries(folder.path()), Names{"deck.dat"});
}

TEST(SaveCutShort, TheNextSaveRemovesOnlyLeftoversOfTheSameDeckThatNoSaveHoldsOpen) {
    TemporaryFolder folder;
    const auto target = folder / "deck.dat";
    writeFile(target, kOldDeckBytes);
    for (const char* name :
         {".deck.dat.0123456789abcdef", ".deck.dat.fedcba9876543210", ".other.dat.0123456789abcdef",
          ".deck.dat.0123456789ABCDEF", ".deck.dat.backup"})
        writeFile(folder / name, "leftover or not");
    std::filesystem::create_directory(folder / ".deck.dat.aaaaaaaaaaaaaaaa");
    std::filesystem::create_symlink("deck.dat", folder / ".deck.dat.bbbbbbbbbbbbbbbb");
    // Another save at work holds its file open and locked.
    const int another = ::open((folder / ".deck.dat.fedcba9876543210").c_str(), O_RDONLY);
    ASSERT_GE(another, 0);
    ASSERT_EQ(::flock(another, LOCK_EX), 0);

    deckOfLines(10).save(target);
    ::close(another);

    EXPECT_EQ(readFile(target), deckOfLines(10).text());
    EXPECT_EQ(folderEntries(folder.path()),
              (Names{".deck.dat.0123456789ABCDEF", ".deck.dat.aaaaaaaaaaaaaaaa", ".deck.dat.backup",
                     ".deck.dat.bbbbbbbbbbbbbbbb", ".deck.dat.fedcba9876543210",
                     ".other.dat.0123456789abcdef", "deck.dat"}));
}

TEST(SaveIntoAReadOnlyFolder, UnderANewNameFailsAndChangesNothing) {
    TemporaryFolder scratch;
    const auto folder = scratch / "locked";
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms(0555));
    const auto target = folder / "deck.dat";
    const core::LineList deck = deckOfLines(10);

    const ChildOutcome outcome = runInChild(
        [&] { return errorRaisedBy([&] { deck.save(target); }); }, Privileges::DropRootToNobody);

    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.report, createErrorFor(target));
    EXPECT_EQ(folderEntries(folder), Names{});
}

TEST(SaveIntoAReadOnlyFolder, OverADeckTheUserMayWriteWritesItInPlace) {
    TemporaryFolder scratch;
    const auto folder = scratch / "locked";
    std::filesystem::create_directory(folder);
    const auto target = folder / "deck.dat";
    writeFile(target, kOldDeckBytes, 0640);
    if (runningAsRoot()) {
        ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
    }
    std::filesystem::permissions(folder, std::filesystem::perms(0555));
    const core::LineList deck = deckOfLines(10);

    const ChildOutcome outcome = runInChild(
        [&] { return errorRaisedBy([&] { deck.save(target); }); }, Privileges::DropRootToNobody);

    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.report, "none");
    EXPECT_EQ(readFile(target), deck.text());
    EXPECT_EQ(permissionBits(target), 0640u);
    EXPECT_EQ(folderEntries(folder), Names{"deck.dat"});
}

TEST(SaveOverAReadOnlyTarget, FailsAndChangesNothing) {
    // A file without any write bit stays unwritten even for root, who could replace it.
    for (const mode_t mode : {0444u, 0400u, 0000u, 0555u}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        TemporaryFolder folder;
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
    TemporaryFolder folder;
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
    TemporaryFolder folder;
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
    TemporaryFolder folder;
    TemporaryFolder elsewhere;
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

} // namespace
} // namespace reliability
