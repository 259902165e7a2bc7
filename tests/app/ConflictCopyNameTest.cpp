// Conflict copies are known by the names the sync tools give them, and nothing else is taken for
// one: a deck's numbered siblings and backups stay the user's own files.

#include "app/ConflictCopyName.h"

#include "TemporaryFolder.h"
#include "app/ConflictCopies.h"

#include <gtest/gtest.h>

namespace {

using app::SyncTool;

struct NameCase {
    const char* deck;
    const char* name;
    std::optional<SyncTool> tool;
};

TEST(ConflictCopyName, KnowsTheToolsNamesAndNothingElse) {
    const NameCase cases[] = {
        {"deck.dat", "deck.sync-conflict-20260105-213000-ABCDEF7.dat", SyncTool::Syncthing},
        {"deck", "deck.sync-conflict-20260105-213000-ABCDEF7", SyncTool::Syncthing},
        {"英語.dat", "英語.sync-conflict-20261231-235959-Q2W3E4R.dat", SyncTool::Syncthing},
        {"deck.dat", "deck (conflicted copy 2026-01-05 213000).dat", SyncTool::Nextcloud},
        {"deck.dat", "deck (conflicted copy alice 2026-01-05 213000).dat", SyncTool::Nextcloud},
        {"deck.dat", "deck_conflict-20260105-213000.dat", SyncTool::Nextcloud},
        {"deck.dat", "deck (LAPTOP's conflicted copy 2026-01-05).dat", SyncTool::Dropbox},
        {"deck.dat", "deck (Ann's PC's conflicted copy 2026-01-05).dat", SyncTool::Dropbox},
        {"deck.dat", "deck (LAPTOP\xE2\x80\x99s conflicted copy 2026-01-05).dat",
         SyncTool::Dropbox},
        {"deck.dat", "deck (LAPTOP's conflicted copy 2026-01-05) (1).dat", SyncTool::Dropbox},
        {"deck.dat", "deck-DESKTOP-AB12CD3.dat", SyncTool::OneDrive},
        {"deck.dat", "deck-laptop.dat", SyncTool::OneDrive},
        {"deck-2.dat", "deck-2-LAPTOP.dat", SyncTool::OneDrive},
        // Numbered copies, backups, other decks and damaged names are not copies.
        {"deck.dat", "deck-2.dat", std::nullopt},
        {"deck.dat", "deck-2-3.dat", std::nullopt},
        {"deck.dat", "deck-.dat", std::nullopt},
        {"deck.dat", "deck-LAPTOP-.dat", std::nullopt},
        {"deck.dat", "deck-A-VERY-LONG-COMPUTER.dat", std::nullopt},
        {"deck.dat", "deck-my laptop.dat", std::nullopt},
        {"deck.dat", "deck.dat", std::nullopt},
        {"deck.dat", "deck.dat.bak", std::nullopt},
        {"deck.dat", "deck-LAPTOP.txt", std::nullopt},
        {"deck.dat", "Deck-LAPTOP.dat", std::nullopt},
        {"deck.dat", "other.sync-conflict-20260105-213000-ABCDEF7.dat", std::nullopt},
        {"deck.dat", "deck.sync-conflict-20261305-213000-ABCDEF7.dat", std::nullopt},
        {"deck.dat", "deck.sync-conflict-20260105-246000-ABCDEF7.dat", std::nullopt},
        {"deck.dat", "deck.sync-conflict-20260105-213000-abcdef7.dat", std::nullopt},
        {"deck.dat", "deck.sync-conflict-20260105-213000-ABCDEF7.dat.tmp", std::nullopt},
        {"deck.dat", "deck (conflicted copy 2026-01-05).dat", std::nullopt},
        {"deck.dat", "deck (conflicted copy 2026-01-05 213000.dat", std::nullopt},
        {"deck.dat", "deck_conflict-2026-01-05-213000.dat", std::nullopt},
        {"deck.dat", "deck (conflicted copy 2026-01-05 213000) (1).dat", std::nullopt},
        {"deck.dat", "deck ('s conflicted copy 2026-01-05).dat", std::nullopt},
        {"deck.dat", "deck (LAPTOP's conflicted copy 2026-1-5).dat", std::nullopt},
        {"deck.dat", "deck (LAPTOP's conflicted copy 2026-01-05)x.dat", std::nullopt},
        {".dat", "-LAPTOP.dat", std::nullopt},
    };
    for (const NameCase& entry : cases) {
        SCOPED_TRACE(std::string(entry.deck) + " / " + entry.name);
        EXPECT_EQ(app::conflictCopyTool(entry.deck, entry.name), entry.tool);
    }
}

// The folder beside a deck: each tool's copy is offered, a OneDrive-style name only where the
// file is this deck with cards in common, and nothing that is not a regular file.
TEST(ConflictCopies, OffersTheCopiesOfTheDeckBesideIt) {
    testing_support::TemporaryFolder folder;
    const std::string deck = "title\r\n1\r\n12\r\nq1\r\na1\r\ne1\r\nq2\r\na2\r\ne2\r\n";
    const auto deckPath = testing_support::writeFile(folder / "deck.dat", deck);
    testing_support::writeFile(folder / "deck.sync-conflict-20260105-213000-ABCDEF7.dat",
                               "not even a deck");
    testing_support::writeFile(folder / "deck (LAPTOP's conflicted copy 2026-01-05).dat", deck);
    testing_support::writeFile(folder / "deck-LAPTOP.dat", deck);
    testing_support::writeFile(folder / "deck-old.dat", "title\r\n0\r\n12\r\nq9\r\na9\r\ne9\r\n");
    testing_support::writeFile(folder / "deck-backup.dat", "some notes");
    testing_support::writeFile(folder / "deck-2.dat", deck);
    std::filesystem::create_directory(folder / "deck_conflict-20260105-213000.dat");

    core::LineList lines;
    lines.load(deckPath);
    std::vector<std::string> found;
    for (const app::ConflictCopy& copy : app::findConflictCopies(deckPath, lines))
        found.push_back(copy.path.filename().string());
    EXPECT_EQ(found, (std::vector<std::string>{"deck (LAPTOP's conflicted copy 2026-01-05).dat",
                                               "deck-LAPTOP.dat",
                                               "deck.sync-conflict-20260105-213000-ABCDEF7.dat"}));
}

} // namespace
