// The auto-advance left running for days: a period of one second, ticked as fast as the drill
// takes it, over a deck of a million cards. Every tick must land where it should, the deck must
// stay as loaded, and memory must not grow with the ticks.

#include "FakeDialogs.h"
#include "LineListBytes.h"
#include "RecordingRandom.h"
#include "SanitizerBuild.h"
#include "TemporaryFolder.h"
#include "core/DeckLayout.h"
#include "drill/Drill.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <malloc.h>

namespace reliability {
namespace {

using testing_support::FakeDialogs;
using testing_support::TemporaryFolder;
using testing_support::writeFile;

// The defaults take a few seconds even under the sanitizers; a longer soak by hand only needs
// larger numbers here.
std::int32_t fromEnvironment(const char* name, std::int32_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? static_cast<std::int32_t>(std::atol(value)) : fallback;
}

std::size_t bytesInUse() {
#ifdef PELNARO_ADDRESS_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    return ::mallinfo2().uordblks;
#endif
}

std::string deckOfCards(std::int32_t cards) {
    std::string bytes = "Soak deck\r\n" + std::to_string(cards) + "\r\n12\r\n";
    bytes.reserve(bytes.size() + static_cast<std::size_t>(cards) * 32);
    for (std::int32_t card = 1; card <= cards; ++card) {
        const std::string number = std::to_string(card);
        bytes += "question " + number + "\r\nanswer " + number + "\r\nnote " + number + "\r\n";
    }
    return bytes;
}

class AutoAdvanceSoak : public ::testing::Test {
protected:
    void SetUp() override {
        deckBytes = deckOfCards(cards);
        writeFile(folder / "soak.dat", deckBytes);
        dialogs.openAnswers = {folder / "soak.dat"};
        drill.YomikomiClick();
        ASSERT_EQ(drill.state().Deck.count(), core::deck_layout::firstLineOfCard(cards));
        drill.N2Click();
    }

    // Runs the ticks, checking each through expectPosition, and returns how many bytes the heap
    // grew by between the end of the warm-up and the last tick.
    template <typename ExpectPosition> std::ptrdiff_t tickAll(ExpectPosition expectPosition) {
        const std::int32_t warmUp = ticks / 10;
        std::size_t afterWarmUp = 0;
        for (std::int32_t tick = 1; tick <= ticks; ++tick) {
            drill.Timer1Timer("1");
            if (!expectPosition(tick))
                return 0;
            if (tick == warmUp)
                afterWarmUp = bytesInUse();
        }
        return static_cast<std::ptrdiff_t>(bytesInUse()) - static_cast<std::ptrdiff_t>(afterWarmUp);
    }

    const std::int32_t cards = fromEnvironment("PELNARO_SOAK_CARDS", 1000000);
    const std::int32_t ticks = fromEnvironment("PELNARO_SOAK_TICKS", 300000);
    // Room for the allocator's own bookkeeping, far below what one lost byte per tick would make.
    const std::ptrdiff_t allowedGrowth = 16 * 1024;
    std::string deckBytes;
    TemporaryFolder folder;
    FakeDialogs dialogs;
    RecordingRandom random;
    drill::Drill drill{std::make_shared<core::SharedDeck>(), dialogs, random,
                       [] { return std::int64_t{0}; }};
};

TEST_F(AutoAdvanceSoak, InDeckOrderThroughTheEndOfAPass) {
    // Start far enough into the deck that the pass ends halfway through the run: the header
    // triple shows for one tick and card 1 follows.
    const std::int32_t firstCard = std::max(1, cards - ticks / 2);
    std::int32_t expectedCard = firstCard - 1;
    // Back from the header triple to the last card, and on back to the card before the first.
    if (expectedCard > 0) {
        drill.ModoruClick();
        while (drill.state().CardNo > expectedCard)
            drill.ModoruClick();
    }
    ASSERT_EQ(drill.state().Pos, 3 * expectedCard);

    const std::ptrdiff_t growth = tickAll([&](std::int32_t tick) {
        expectedCard = expectedCard == cards ? 0 : expectedCard + 1;
        const bool onCard =
            drill.state().Pos == 3 * expectedCard && drill.state().CardNo == expectedCard;
        EXPECT_TRUE(onCard) << "tick " << tick << ": Pos " << drill.state().Pos << ", card "
                            << drill.state().CardNo << ", expected card " << expectedCard;
        return onCard;
    });

    EXPECT_LE(growth, allowedGrowth);
    EXPECT_EQ(testing_support::savedText(drill.state().Deck), deckBytes);
}

TEST_F(AutoAdvanceSoak, InRandomOrder) {
    drill.N4Click();

    const std::ptrdiff_t growth = tickAll([&](std::int32_t tick) {
        const std::int32_t draw = random.last % (cards + 1);
        const std::int32_t expectedPos = draw == 0 ? 6 : 3 * draw;
        const bool onCard = drill.state().Pos == expectedPos && drill.state().CardNo == tick;
        EXPECT_TRUE(onCard) << "tick " << tick << ": Pos " << drill.state().Pos << ", expected "
                            << expectedPos;
        return onCard;
    });

    EXPECT_LE(growth, allowedGrowth);
    EXPECT_EQ(testing_support::savedText(drill.state().Deck), deckBytes);
}

} // namespace
} // namespace reliability
