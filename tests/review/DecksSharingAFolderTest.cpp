// Two decks in one folder share its history: random decks whose cards often share a side, some
// cards reviewed or edited in the program, and no card shows a history that is not its own.
#include "FolderOfDecks.h"
#include "TimeZone.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <set>
#include <unistd.h>

namespace {

using namespace review;
using review_testing::Card;
using review_testing::FolderOfDecks;

// Sides that many cards share, and one question with more than one answer.
const std::vector<std::string> kQuestions = {"What is two plus two?", "How many legs has a dog?",
                                             "Is the sky blue?",      "Do cats purr?",
                                             "What is 2+2?",          "Is it raining?"};
const std::vector<std::string> kAnswers = {"4", "yes", "no", "four", "blue"};
const std::vector<std::string> kSecondDeckNames = {"b.txt", "B.DAT",
                                                   "a.sync-conflict-20260105-101010-ABCDEFG.dat"};
constexpr Seconds kFirstDay = 1767236400; // noon in Tokyo, 1 January 2026
constexpr int kIterations = 300;

class RandomFolder {
public:
    explicit RandomFolder(std::uint32_t seed)
        : random_(seed) {}

    std::size_t pick(std::size_t count) { return random_() % count; }
    bool oneIn(std::uint32_t count) { return random_() % count == 0; }

    Card card() { return {kQuestions[pick(kQuestions.size())], kAnswers[pick(kAnswers.size())]}; }
    std::vector<Card> deck() {
        std::vector<Card> cards(1 + pick(5));
        for (Card& card : cards)
            card = this->card();
        return cards;
    }
    Seconds time() { return kFirstDay + static_cast<Seconds>(pick(40 * 86400)); }
    Grade grade() { return static_cast<Grade>(1 + pick(4)); }

private:
    std::mt19937 random_;
};

// The folders made in memory where the system has such a place: the real code flushes every
// history line to the disk, which on the shared development machine made 200 folders take 7 s
// instead of 0.3 s.
class FoldersInMemory {
public:
    FoldersInMemory() {
        if (::access("/dev/shm", W_OK | X_OK) != 0)
            return;
        if (const char* old = std::getenv("TMPDIR"))
            old_ = old;
        ::setenv("TMPDIR", "/dev/shm", 1);
        set_ = true;
    }
    ~FoldersInMemory() {
        if (!set_)
            return;
        if (old_)
            ::setenv("TMPDIR", old_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    FoldersInMemory(const FoldersInMemory&) = delete;
    FoldersInMemory& operator=(const FoldersInMemory&) = delete;

private:
    bool set_ = false;
    std::optional<std::string> old_;
};

std::string describe(const std::vector<Card>& cards) {
    std::string text;
    for (const Card& card : cards)
        text += " [" + card.question + " / " + card.answer + "]";
    return text;
}

void expectSame(const Schedule& a, const Schedule& b, const std::string& what) {
    for (std::int32_t card = 0; card < a.cardCount(); ++card) {
        EXPECT_EQ(a.memory(card).stability, b.memory(card).stability) << what << card;
        EXPECT_EQ(a.memory(card).difficulty, b.memory(card).difficulty) << what << card;
        EXPECT_EQ(a.memory(card).lastReview, b.memory(card).lastReview) << what << card;
        EXPECT_EQ(a.memory(card).dueDay, b.memory(card).dueDay) << what << card;
    }
}

TEST(DecksSharingAFolder, ACardNeverReviewedNorCarriedToShowsNoHistory) {
    const review_testing::TimeZone zone("Asia/Tokyo");
    const FoldersInMemory inMemory;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        RandomFolder random(20261218 + static_cast<std::uint32_t>(iteration));
        FolderOfDecks folder;
        const std::string first = "a.dat";
        const std::string second = kSecondDeckNames[random.pick(kSecondDeckNames.size())];
        const std::vector<Card> firstCards = random.deck();
        const std::vector<Card> secondCards = random.deck();
        SCOPED_TRACE("iteration " + std::to_string(iteration) + ": " + first +
                     describe(firstCards) + ", " + second + describe(secondCards));
        folder.save(first, firstCards);
        folder.save(second, secondCards);

        // Some cards of each deck reviewed, all in one append: a flush to the disk is most of
        // what an iteration costs.
        std::set<CardIdentity> reached;
        std::string lines;
        for (const auto& [name, cards] : {std::pair(first, firstCards), {second, secondCards}}) {
            for (std::int32_t card = 0; card < static_cast<std::int32_t>(cards.size()); ++card) {
                if (random.oneIn(2))
                    continue;
                reached.insert(folder.identity(name, card));
                for (std::size_t review = 1 + random.pick(3); review > 0; --review) {
                    lines += lines.empty() ? "" : "\n";
                    lines +=
                        folder.lineOf(folder.identity(name, card), random.time(), random.grade());
                }
            }
        }
        if (!lines.empty())
            appendHistoryLine(historyFileOf(folder.pathOf(first), "own"), lines);
        // Now and then a card edited in the program, which carries its history to the new text.
        if (random.oneIn(3)) {
            const auto& [name, cards] =
                random.oneIn(2) ? std::pair(first, firstCards) : std::pair(second, secondCards);
            folder.editInTheProgram(name, static_cast<std::int32_t>(random.pick(cards.size())),
                                    random.card(), kFirstDay + 41 * 86400);
        }
        for (const IdentityCarry& carry :
             readHistory(historyFolderOf(folder.pathOf(first))).carries)
            reached.insert(carry.to);

        // Now and then the first deck opened while it was alone (the second deck not yet synced
        // in), so its caches were kept for a folder with one deck.
        if (random.oneIn(2)) {
            folder.setAside(second);
            (void)folder.opened(first);
            folder.bringBack(second);
        }

        for (const std::string& name : {first, second}) {
            const Schedule opened = folder.opened(name);
            const Schedule again = folder.opened(name);
            const Schedule fresh = folder.fresh(name);
            expectSame(opened, fresh, name + " opened against read afresh, card ");
            expectSame(again, fresh, name + " opened again against read afresh, card ");
            for (std::int32_t card = 0; card < fresh.cardCount(); ++card) {
                if (!reached.contains(folder.identity(name, card))) {
                    EXPECT_FALSE(fresh.memory(card).known()) << name << " card " << card;
                }
            }
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

} // namespace
