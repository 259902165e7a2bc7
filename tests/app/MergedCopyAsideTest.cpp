// A merged conflict copy goes into the history folder, never over another file, never lost.

#include "app/MergedCopyAside.h"

#include "TemporaryFolder.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

namespace {

TEST(MergedCopyAside, GoesIntoTheMergedFolderUnderAFreeName) {
    testing_support::TemporaryFolder folder;
    const auto deck = testing_support::writeFile(folder / "deck.dat", "deck");
    const std::string name = "deck (conflicted copy 2026-01-05 213000).dat";
    std::vector<std::filesystem::path> moved;
    for (const char* contents : {"first", "second", "third"}) {
        const auto copy = testing_support::writeFile(folder / name, contents);
        moved.push_back(app::moveCopyAside(deck, copy));
        EXPECT_FALSE(std::filesystem::exists(copy));
    }
    const auto merged = folder / "pelnaro-history" / "merged";
    EXPECT_EQ(moved, (std::vector<std::filesystem::path>{
                         merged / name, merged / "deck (conflicted copy 2026-01-05 213000) (2).dat",
                         merged / "deck (conflicted copy 2026-01-05 213000) (3).dat"}));
    EXPECT_EQ(testing_support::readFile(moved[0]), "first");
    EXPECT_EQ(testing_support::readFile(moved[2]), "third");
    EXPECT_EQ(testing_support::readFile(deck), "deck");
}

TEST(MergedCopyAside, ACopyThatCannotGoStaysWhereItWas) {
    testing_support::TemporaryFolder folder;
    const auto deck = testing_support::writeFile(folder / "deck.dat", "deck");
    // The history folder's place is taken by a file: no folder can be made there.
    testing_support::writeFile(folder / "pelnaro-history", "not a folder");
    const auto copy = testing_support::writeFile(folder / "deck-LAPTOP.dat", "copy");
    EXPECT_THROW(app::moveCopyAside(deck, copy), core::EFCreateError);
    EXPECT_EQ(testing_support::readFile(copy), "copy");
}

} // namespace
