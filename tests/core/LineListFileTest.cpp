#include "TemporaryFolder.h"
#include "core/Errors.h"
#include "core/LineList.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

const std::string kDeck = "Deck\r\n1\r\n12\r\nQ\r\nA\r\nE\r\n";

std::string openErrorFor(const std::filesystem::path& path) {
    try {
        core::LineList list;
        list.load(path);
    } catch (const core::EFOpenError& error) {
        return error.what();
    }
    return "no error";
}

TEST(LineListFile, AFailedLoadRaisesTheOpenErrorAndKeepsTheDeck) {
    testing_support::TemporaryFolder folder;
    ::mkfifo((folder / "pipe").c_str(), 0600);
    testing_support::writeFile(folder / "unreadable.dat", "x\r\n");
    ::chmod((folder / "unreadable.dat").c_str(), 0);
    const bool rootReadsAnything = ::geteuid() == 0;

    std::vector<std::filesystem::path> paths = {
        (folder / "missing.dat"),
        folder.path(),     // a folder
        (folder / "pipe"), // no writer: a blocking open would never return
        "/dev/zero",       // endless
        "",
    };
    if (!rootReadsAnything)
        paths.push_back(folder / "unreadable.dat");

    for (const auto& path : paths) {
        SCOPED_TRACE(path.string());
        core::LineList deck;
        deck.assign(kDeck);
        try {
            deck.load(path);
            ADD_FAILURE() << "no error";
        } catch (const core::EFOpenError& error) {
            EXPECT_EQ(std::string(error.what()), "ﾌｧｲﾙ " + path.string() + " は開けません");
        }
        EXPECT_EQ(deck.text(), kDeck);
    }
}

TEST(LineListFile, TheOpenErrorNamesThePathAsTheCallerPassedIt) {
    EXPECT_EQ(openErrorFor("user103.txt"), "ﾌｧｲﾙ user103.txt は開けません");
    EXPECT_EQ(openErrorFor("./no/such/../deck.dat"), "ﾌｧｲﾙ ./no/such/../deck.dat は開けません");
    EXPECT_EQ(openErrorFor("/nonexistent/単語 帳.dat"),
              "ﾌｧｲﾙ /nonexistent/単語 帳.dat は開けません");
}

TEST(LineListFile, ALoadThroughALinkReadsTheFileItNames) {
    testing_support::TemporaryFolder folder;
    testing_support::writeFile(folder / "deck.dat", kDeck);
    std::filesystem::create_symlink("deck.dat", (folder / "link.dat"));
    core::LineList list;
    list.load(folder / "link.dat");
    EXPECT_EQ(list.text(), kDeck);
}

TEST(LineListFile, TheReadTextIsTheFileUpToItsFirstNulAndStaysAsRead) {
    testing_support::TemporaryFolder folder;
    testing_support::writeFile(folder / "deck.dat", std::string("Deck\r\n1\n12\0ignored", 18));
    core::LineList list;
    list.load(folder / "deck.dat");
    EXPECT_EQ(list.readText(), "Deck\r\n1\n12");
    list.put(0, "Renamed");
    list.append("more");
    EXPECT_EQ(list.readText(), "Deck\r\n1\n12");
    list.clear();
    EXPECT_EQ(list.readText(), "");
}

TEST(LineListFile, ASaveThatCannotCreateTheFileRaisesTheCreateErrorAndWritesNothing) {
    testing_support::TemporaryFolder folder;
    core::LineList list;
    list.assign(kDeck);
    const std::filesystem::path target = (folder / "missing-folder") / "deck.dat";
    try {
        list.save(target);
        ADD_FAILURE() << "no error";
    } catch (const core::EFCreateError& error) {
        EXPECT_EQ(std::string(error.what()), "ﾌｧｲﾙ " + target.string() + " を作成できません");
    }
    EXPECT_TRUE(testing_support::folderEntries(folder.path()).empty());
    EXPECT_EQ(list.text(), kDeck);
}

} // namespace
