// A save replaces what the deck file holds, never what it is: the names it has, its owner, its
// permission bits, its access list and other extended attributes stay as they were.

#include "ChildProcess.h"
#include "DeckFixtures.h"
#include "ErrorReport.h"
#include "TemporaryFolder.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace reliability {
namespace {

using testing_support::folderEntries;
using testing_support::permissionBits;
using testing_support::readFile;
using testing_support::TemporaryFolder;
using testing_support::writeFile;

using Names = std::vector<std::string>;

struct stat statusOf(const std::filesystem::path& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

std::optional<std::string> attribute(const std::filesystem::path& path, const char* name) {
    char value[256];
    const ssize_t size = ::lgetxattr(path.c_str(), name, value, sizeof value);
    if (size < 0)
        return std::nullopt;
    return std::string(value, static_cast<std::size_t>(size));
}

bool setAttribute(const std::filesystem::path& path, const char* name, std::string_view value) {
    return ::lsetxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// An access list as the system stores it: a version, then entries of tag, permissions and id,
// in the order of their tags.
std::string accessList(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
    std::string bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const auto& [tag, permissions, id] : entries) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return bytes;
}

constexpr std::uint32_t kUserObject = 0x01, kUser = 0x02, kGroupObject = 0x04, kMask = 0x10,
                        kOther = 0x20, kNoId = 0xFFFFFFFF;
constexpr const char* kAccessList = "system.posix_acl_access";
constexpr const char* kDefaultAccessList = "system.posix_acl_default";

// A list that lets the user nobody read and write the deck, beside the usual owner, group and
// others.
const std::string kListGrantingNobody = accessList({{kUserObject, 6, kNoId},
                                                    {kUser, 6, kNobody},
                                                    {kGroupObject, 4, kNoId},
                                                    {kMask, 6, kNoId},
                                                    {kOther, 0, kNoId}});

TEST(SaveKeepsTheDeckFile, WithEveryNameItHas) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder / "shared");
    const auto target = folder / "deck.dat";
    writeFile(target, kOldDeckBytes, 0640);
    std::filesystem::create_hard_link(target, folder / "shared" / "second.dat");
    const ino_t before = statusOf(target).st_ino;
    const core::LineList deck = deckOfLines(3000);

    deck.save(target);

    EXPECT_EQ(readFile(target), deck.text());
    EXPECT_EQ(readFile(folder / "shared" / "second.dat"), deck.text());
    EXPECT_EQ(statusOf(target).st_ino, before);
    EXPECT_EQ(statusOf(target).st_nlink, 2u);
    EXPECT_EQ(permissionBits(target), 0640u);
    EXPECT_EQ(folderEntries(folder.path()), (Names{"deck.dat", "shared"}));

    // A shorter deck is cut to its own length.
    deckOfLines(10).save(target);
    EXPECT_EQ(readFile(folder / "shared" / "second.dat"), deckOfLines(10).text());
}

TEST(SaveKeepsTheDeckFile, WithItsOwnerWhenAnotherUserSavesIt) {
    if (!runningAsRoot())
        GTEST_SKIP() << "needs files owned by other users";
    struct Row {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
    };
    // Nobody may write each of these decks, and may create files in the folder.
    const Row rows[] = {
        {"another user's deck", 0, 0, 0666},
        {"own deck of another group", kNobody, 0, 0664},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TemporaryFolder folder;
        std::filesystem::permissions(folder.path(), std::filesystem::perms(0777));
        const auto target = folder / "deck.dat";
        writeFile(target, kOldDeckBytes);
        ASSERT_EQ(::chown(target.c_str(), row.owner, row.group), 0);
        ASSERT_EQ(::chmod(target.c_str(), row.mode), 0);
        const core::LineList deck = deckOfLines(10);

        const ChildOutcome outcome =
            runInChild([&] { return errorRaisedBy([&] { deck.save(target); }); },
                       Privileges::DropRootToNobody);

        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.report, "none");
        EXPECT_EQ(readFile(target), deck.text());
        const struct stat after = statusOf(target);
        EXPECT_EQ(after.st_uid, row.owner);
        EXPECT_EQ(after.st_gid, row.group);
        EXPECT_EQ(after.st_mode & 07777, row.mode);
        EXPECT_EQ(folderEntries(folder.path()), Names{"deck.dat"});
    }
}

TEST(SaveKeepsTheDeckFile, WithItsAccessListAndExtendedAttributes) {
    TemporaryFolder folder;
    const auto target = folder / "deck.dat";
    const auto plain = folder / "plain.dat";
    writeFile(target, kOldDeckBytes, 0640);
    writeFile(plain, kOldDeckBytes, 0640);
    if (!setAttribute(target, "user.pelnaro-test", "kept") ||
        !setAttribute(target, kAccessList, kListGrantingNobody))
        GTEST_SKIP() << "the temporary folder's file system (" << folder.path()
                     << ") keeps no extended attributes or access lists: " << std::strerror(errno);
    // A new file in this folder would get this list of its own; the plain deck has none.
    ASSERT_TRUE(setAttribute(folder.path(), kDefaultAccessList, kListGrantingNobody));
    const mode_t modeWithList = permissionBits(target);
    const core::LineList deck = deckOfLines(10);

    deck.save(target);
    deck.save(plain);

    EXPECT_EQ(readFile(target), deck.text());
    EXPECT_EQ(attribute(target, "user.pelnaro-test"), "kept");
    EXPECT_EQ(attribute(target, kAccessList), kListGrantingNobody);
    EXPECT_EQ(permissionBits(target), modeWithList);
    EXPECT_EQ(readFile(plain), deck.text());
    EXPECT_EQ(attribute(plain, kAccessList), std::nullopt);
    EXPECT_EQ(permissionBits(plain), 0640u);
    EXPECT_EQ(folderEntries(folder.path()), (Names{"deck.dat", "plain.dat"}));
}

TEST(SaveKeepsTheDeckFile, WithAnAttributeTheSaverMayNotSetOnANewFile) {
    if (!runningAsRoot())
        GTEST_SKIP() << "needs an attribute only root may set";
    TemporaryFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0777));
    const auto target = folder / "deck.dat";
    writeFile(target, kOldDeckBytes, 0644);
    ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
    if (!setAttribute(target, "security.pelnaro-test", "kept"))
        GTEST_SKIP() << "the file system or the security module refuses security attributes";
    const ino_t before = statusOf(target).st_ino;
    const core::LineList deck = deckOfLines(10);

    const ChildOutcome outcome = runInChild(
        [&] { return errorRaisedBy([&] { deck.save(target); }); }, Privileges::DropRootToNobody);

    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.report, "none");
    EXPECT_EQ(readFile(target), deck.text());
    EXPECT_EQ(attribute(target, "security.pelnaro-test"), "kept");
    EXPECT_EQ(statusOf(target).st_ino, before);
    EXPECT_EQ(folderEntries(folder.path()), Names{"deck.dat"});
}

TEST(SaveKeepsTheDeckFile, WithItsModeAndOwnerWhenRootSavesIt) {
    for (const mode_t mode : {0604u, 0755u, 0600u, 0620u, 0666u, 02644u}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        TemporaryFolder folder;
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
        if (runningAsRoot()) {
            EXPECT_EQ(statusOf(target).st_uid, kNobody);
            EXPECT_EQ(statusOf(target).st_gid, kNobody);
        }
        EXPECT_EQ(folderEntries(folder.path()), Names{"deck.dat"});
    }
}

} // namespace
} // namespace reliability
