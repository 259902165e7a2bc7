#include "review/CardIdentity.h"

#include "EnvironmentVariable.h"
#include "FolderOfDecks.h"
#include "TemporaryFolder.h"
#include "TimeZone.h"
#include "review/ComputerName.h"
#include "review/HistoryRecording.h"
#include "review/Sha256.h"
#include "review/Xxh64.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using review::identityOf;
using review_testing::Card;
using review_testing::FolderOfDecks;

TEST(CardIdentity, HashesAreThePublishedOnes) {
    // XXH64's and SHA-256's published values, so scripts elsewhere get the same identities.
    EXPECT_EQ(review::xxh64(""), 0xEF46DB3751D8E999ULL);
    EXPECT_EQ(review::xxh64("a"), 0xD24EC4F1A98C6E5BULL);
    EXPECT_EQ(review::xxh64("abc"), 0x44BC2CF5AD770999ULL);
    const auto digest = review::sha256("abc");
    const std::array<std::uint8_t, 4> head = {0xba, 0x78, 0x16, 0xbf};
    const std::array<std::uint8_t, 4> tail = {0xf2, 0x00, 0x15, 0xad};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), digest.begin()));
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), digest.end() - 4));
    // Two blocks: the padding spills into a second one.
    const auto longer = review::sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq");
    EXPECT_EQ(longer[0], 0x24);
    EXPECT_EQ(longer[31], 0xc1);
}

// What the hashes give the program's names, held as the program has always made them: a card's
// identity, a long text hashed whole and in pieces, this computer's file name and the learner's
// own history folder. Histories, caches and folders made before must keep their names.
TEST(CardIdentity, NamesMadeFromHashesStayAsTheyWere) {
    EXPECT_EQ(review::toHex(identityOf("彼は若すぎる。", "He is too young.")),
              "e5c279082a5d15f9fdcbe170e44e9af8");
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += std::to_string(i) + " 猫 ";
    EXPECT_EQ(review::xxh64(text), 0xD00910348B0F7F5AULL);
    for (const std::size_t piece : {1U, 7U, 31U, 32U, 33U, 1000U}) {
        review::Xxh64Stream stream;
        for (std::size_t at = 0; at < text.size(); at += piece)
            stream.add(std::string_view(text).substr(at, piece));
        EXPECT_EQ(stream.digest(), review::xxh64(text)) << piece;
    }
    const testing_support::TemporaryFolder folder;
    const auto machineId =
        testing_support::writeFile(folder / "machine-id", "0123456789abcdef0123456789abcdef\n");
    EXPECT_EQ(review::computerName(machineId, folder / "config", 1000), "605650c5a48ca29c");
    const testing_support::EnvironmentVariable dataHome("XDG_DATA_HOME", "/data");
    EXPECT_EQ(review::userHistoryFolderOf("/no-such-folder/decks/pelnaro-history"),
              std::filesystem::path("/data/pelnaro/history/8304cb30b0348486"));
}

TEST(CardIdentity, ContentDecidesNotSidesOrTrailingBlanks) {
    const auto card = identityOf("彼は若すぎる。", "He is too young.");
    EXPECT_EQ(identityOf("He is too young.", "彼は若すぎる。"), card);
    EXPECT_EQ(identityOf("彼は若すぎる。 \t", "He is too young.  "), card);
    EXPECT_NE(identityOf("彼は若すぎる。", "He is too young"), card);
    EXPECT_NE(identityOf(" 彼は若すぎる。", "He is too young."), card);
    EXPECT_NE(identityOf("彼は若すぎる。He is too young.", ""), card);
    EXPECT_EQ(review::identityFromHex(review::toHex(card)), card);
    for (const char* bad :
         {"", "0123", "0123456789abcdef0123456789abcdeg", "0123456789ABCDEF0123456789ABCDEF",
          // the larger hash first: not a form the program writes
          "ffffffffffffffff0000000000000000"})
        EXPECT_FALSE(review::identityFromHex(bad)) << bad;
}

TEST(CardIdentity, ComputerNameHidesTheMachineIdAndStaysTheSame) {
    const testing_support::TemporaryFolder folder;
    const auto machineId =
        testing_support::writeFile(folder / "machine-id", "0123456789abcdef0123456789abcdef\n");
    const std::string name = review::computerName(machineId, folder / "config", 1000);
    EXPECT_EQ(name.size(), 16u);
    EXPECT_EQ(name.find("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(review::computerName(machineId, folder / "config", 1000), name);
    EXPECT_NE(review::computerName(machineId, folder / "config", 1001), name);
    EXPECT_FALSE(std::filesystem::exists(folder / "config"));

    // Without a machine id, a random name is made once and kept.
    const std::string kept = review::computerName(folder / "none", folder / "config", 1000);
    EXPECT_EQ(kept.size(), 16u);
    EXPECT_NE(kept, name);
    EXPECT_EQ(review::computerName(folder / "none", folder / "config", 1000), kept);
}

// Noon of a day of January 2026 in Tokyo, the time zone of these tests.
review::Seconds noonOfDay(int day) {
    return 1767236400 + day * 86400LL;
}

// What a card shows after good reviews on those days, and only those.
review::CardMemory afterGoodReviewsOn(const std::vector<int>& days) {
    review::CardMemory memory;
    review::DayClock clock;
    for (const int day : days) {
        const review::Seconds time = noonOfDay(day);
        review::applyReview(review::Fsrs(), memory, time, clock.dayOf(time), review::Grade::Good);
    }
    return memory;
}

void expectMemory(const review::Schedule& schedule, std::int32_t card, const std::vector<int>& days,
                  const std::string& what) {
    const review::CardMemory expected = afterGoodReviewsOn(days);
    const review::CardMemory& memory = schedule.memory(card);
    EXPECT_EQ(memory.known(), expected.known()) << what << ", card " << card;
    EXPECT_EQ(memory.stability, expected.stability) << what << ", card " << card;
    EXPECT_EQ(memory.lastReview, expected.lastReview) << what << ", card " << card;
}

const Card kTwoPlusTwo = {"What is two plus two?", "4"};
const Card kTwoPlusTwoEdited = {"What is 2+2?", "4"};
const Card kDogLegs = {"How many legs has a dog?", "4"};
const Card kOnePlusThree = {"What is one plus three?", "4"};
const Card kSky = {"Is the sky blue?", "yes"};

TEST(CardIdentity, ANewCardDoesNotTakeTheHistoryOfAnotherDeckOfItsFolder) {
    const review_testing::TimeZone zone("Asia/Tokyo");
    FolderOfDecks folder;
    folder.save("A.dat", {kTwoPlusTwo});
    folder.review("A.dat", 0, noonOfDay(0), review::Grade::Good);
    folder.review("A.dat", 0, noonOfDay(3), review::Grade::Good);
    // Deck B opened alone first, before deck A's file came in by sync: the history then looks
    // like deck B's own, its "4" card edited outside.
    folder.setAside("A.dat");
    folder.save("B.dat", {kDogLegs});
    expectMemory(folder.opened("B.dat"), 0, {0, 3}, "deck B alone");
    folder.bringBack("A.dat");
    for (int open = 0; open < 2; ++open) {
        expectMemory(folder.opened("B.dat"), 0, {}, "deck B beside deck A");
        expectMemory(folder.opened("A.dat"), 0, {0, 3}, "deck A beside deck B");
    }
    expectMemory(folder.fresh("B.dat"), 0, {}, "deck B read afresh");
}

// A deck alone in its folder, its history written with the deck as it was and the deck saved as
// it is now: which history each card of it takes.
struct AloneInItsFolder {
    const char* what;
    std::vector<std::pair<Card, std::vector<int>>> reviewed; // good reviews of a text on days
    std::vector<Card> deck;
    std::vector<std::vector<int>> takes; // the days of the reviews each card counts

    friend void PrintTo(const AloneInItsFolder& row, std::ostream* out) { *out << row.what; }
};

class DeckAloneTest : public ::testing::TestWithParam<AloneInItsFolder> {};

TEST_P(DeckAloneTest, FindsACardEditedOutsideOnlyWhereNothingElseCouldBeIt) {
    const review_testing::TimeZone zone("Asia/Tokyo");
    const AloneInItsFolder& row = GetParam();
    FolderOfDecks folder;
    folder.save("deck.dat", row.deck);
    for (const auto& [card, days] : row.reviewed) {
        for (const int day : days)
            folder.reviewText("deck.dat", identityOf(card.question, card.answer), noonOfDay(day),
                              review::Grade::Good);
    }
    for (const char* how : {"opened", "opened again", "read afresh"}) {
        const review::Schedule schedule = std::string(how) == "read afresh"
                                              ? folder.fresh("deck.dat")
                                              : folder.opened("deck.dat");
        for (std::int32_t card = 0; card < schedule.cardCount(); ++card)
            expectMemory(schedule, card, row.takes[card], std::string(row.what) + ", " + how);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeckAloneTest,
    ::testing::Values(AloneInItsFolder{"edited outside: found by its kept answer",
                                       {{kTwoPlusTwo, {0, 3}}},
                                       {kTwoPlusTwoEdited, kSky},
                                       {{0, 3}, {}}},
                      AloneInItsFolder{"edited outside, then reviewed as it is now: both histories",
                                       {{kTwoPlusTwo, {0, 3}}, {kTwoPlusTwoEdited, {6, 9}}},
                                       {kTwoPlusTwoEdited, kSky},
                                       {{0, 3, 6, 9}, {}}},
                      AloneInItsFolder{"the kept side on two cards: neither",
                                       {{kTwoPlusTwo, {0, 3}}},
                                       {kTwoPlusTwoEdited, kDogLegs},
                                       {{}, {}}},
                      AloneInItsFolder{"a card with a history of its own from before: only its own",
                                       {{kTwoPlusTwo, {0, 3}}, {kDogLegs, {1}}},
                                       {kDogLegs, kSky},
                                       {{1}, {}}},
                      AloneInItsFolder{"two gone cards with the side: neither",
                                       {{kTwoPlusTwo, {0}}, {kOnePlusThree, {1}}},
                                       {kDogLegs, kSky},
                                       {{}, {}}},
                      AloneInItsFolder{"an empty side tells nothing",
                                       {{{"猫", ""}, {0}}},
                                       {{"犬", ""}, kSky},
                                       {{}, {}}}));

TEST(CardIdentity, ADeckIsAloneInItsFolderWithNoOtherFileThatCouldBeADeck) {
    const struct {
        const char* what;
        std::vector<const char*> beside; // a trailing / makes a folder, a leading @ a link
        review::DeckFolder expected;
    } rows[] = {
        {"nothing beside it", {}, review::DeckFolder::DeckAlone},
        {"files and folders that are not decks",
         {"notes.md", "deck.dat.bak", "old.dat/", "pelnaro-history/"},
         review::DeckFolder::DeckAlone},
        {"another deck", {"other.txt"}, review::DeckFolder::Shared},
        {"another deck, its ending in capitals", {"OTHER.DAT"}, review::DeckFolder::Shared},
        {"a conflict copy of the deck",
         {"deck.sync-conflict-20260105-101010-ABCDEFG.dat"},
         review::DeckFolder::Shared},
        {"a link, even one leading nowhere", {"@gone.dat"}, review::DeckFolder::Shared},
    };
    for (const auto& row : rows) {
        const testing_support::TemporaryFolder folder;
        testing_support::writeFile(folder / "deck.dat", "");
        for (const std::string name : row.beside) {
            if (name.back() == '/')
                std::filesystem::create_directory(folder / name.substr(0, name.size() - 1));
            else if (name.front() == '@')
                std::filesystem::create_symlink(folder / "nowhere", folder / name.substr(1));
            else
                testing_support::writeFile(folder / name, "");
        }
        EXPECT_EQ(review::deckFolderOf(folder / "deck.dat"), row.expected) << row.what;
    }
    // A FIFO is no deck, and is not opened.
    const testing_support::TemporaryFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe.dat").c_str(), 0600), 0);
    EXPECT_EQ(review::deckFolderOf(folder / "deck.dat"), review::DeckFolder::DeckAlone);
    EXPECT_EQ(review::deckFolderOf(folder / "missing" / "deck.dat"), review::DeckFolder::Shared);
    EXPECT_EQ(review::deckFolderOf(""), review::DeckFolder::Shared); // never saved
}

} // namespace
