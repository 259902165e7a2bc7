#include "DrillFixture.h"
#include "core/Decimal.h"
#include "core/Errors.h"

#include <algorithm>
#include <array>
#include <random>

namespace drill::test {
namespace {

// Draws from the test's own seeded engine, so a failing sequence can be replayed by its seed.
class EngineRandom final : public RandomSource {
public:
    explicit EngineRandom(std::mt19937& engine)
        : engine_(engine) {}
    void seed(std::uint32_t) override {}
    std::int32_t next() override { return static_cast<std::int32_t>(engine_() & 0x7FFFFFFFu); }

private:
    std::mt19937& engine_;
};

// Every line but the count line, in order, so moves and swaps compare equal.
Lines linesBesideCountLine(const core::LineList& deck) {
    Lines lines;
    for (std::int32_t index = 0; index < deck.count(); ++index) {
        if (index != 1)
            lines.emplace_back(deck.peek(index));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

Lines randomDeck(std::mt19937& engine, int serial) {
    // -715827884 is below zero, yet three times it wraps to a positive number.
    static const std::array<const char*, 11> countLines = {
        "0", "1", "2", "3", "-1", "abc", " 3x", "2147483647", "-2147483648", "99", "-715827884"};
    const int lineCount = static_cast<int>(engine() % 22);
    Lines lines;
    for (int index = 0; index < lineCount; ++index) {
        if (index == 1)
            lines.emplace_back(countLines[engine() % countLines.size()]);
        else
            lines.push_back("d" + std::to_string(serial) + "l" + std::to_string(index));
    }
    if (lineCount > 1 && engine() % 3 == 0) // the count line usually fits the deck
        lines[1] = core::formatDecimal(static_cast<std::int32_t>(engine() % (lineCount / 3 + 1)));
    return lines;
}

class InvariantTest : public DrillFixture {
protected:
    void runSequence(std::uint32_t seed) {
        std::mt19937 engine(seed);
        EngineRandom engineRandom(engine);
        Drill randomDrill(std::make_shared<core::SharedDeck>(), dialogs, engineRandom,
                          [] { return std::int64_t{1}; });
        static const std::array<const char*, 6> periods = {"1", "2", "", "x", "-1", "3"};
        dialogs.whileMessageOpen = [&] {
            if (engine() % 2 == 0)
                randomDrill.Timer1Timer(periods[engine() % periods.size()]);
        };

        Lines expectedLines;
        std::string headerTitle, headerFont;
        int decks = 0;
        for (int step = 0; step < 600; ++step) {
            const unsigned command = engine() % 17;
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) +
                         " command " + std::to_string(command));
            const core::LineList& deckBefore = randomDrill.state().Deck;
            const std::string countBefore =
                deckBefore.count() > 1 ? std::string(deckBefore.peek(1)) : "";
            bool endedNormally = true;
            try {
                switch (command) {
                case 0: {
                    if (engine() % 4 == 0) {
                        dialogs.openAnswers = {folder.path() / "missing.dat"};
                        dialogs.messageAnswers = {engine() % 2 ? IDRETRY : IDCANCEL};
                    } else {
                        const Lines lines = randomDeck(engine, ++decks);
                        dialogs.openAnswers = {writeFile(folder / "deck.dat", fileBytes(lines))};
                        expectedLines.clear();
                    }
                    randomDrill.YomikomiClick();
                    break;
                }
                case 1:
                    dialogs.saveAnswers = {folder.path() / "saved.dat"};
                    randomDrill.HozonClick();
                    break;
                case 2:
                case 3:
                case 4:
                    randomDrill.SusumeruClick();
                    break;
                case 5:
                    randomDrill.ModoruClick();
                    break;
                case 6:
                    randomDrill.K5Click();
                    break;
                case 7:
                    randomDrill.N4Click();
                    break;
                case 8:
                    dialogs.messageAnswers = {
                        std::array{IDYES, IDYES, IDNO, IDCANCEL}[engine() % 4]};
                    randomDrill.SakujoClick();
                    break;
                case 9:
                    randomDrill.Button1Click();
                    break;
                case 10:
                    randomDrill.MiruClick();
                    randomDrill.Button2Click();
                    break;
                case 11:
                    randomDrill.Button6Click();
                    break;
                case 12:
                case 13:
                    randomDrill.Timer1Timer(periods[engine() % periods.size()]);
                    break;
                case 14:
                    randomDrill.N2Click();
                    break;
                case 15:
                    randomDrill.N3Click();
                    break;
                default:
                    randomDrill.BitBtn2Click();
                    break;
                }
            } catch (const core::EStringListError&) {
                endedNormally = false;
            }
            dialogs.openAnswers.clear();
            dialogs.messageAnswers.clear();

            const DrillState& reached = randomDrill.state();
            const core::LineList& deck = reached.Deck;
            if (expectedLines.empty() && deck.count() > 0) {
                // A new deck: the lines every later command must keep.
                expectedLines = linesBesideCountLine(deck);
                headerTitle = std::string(deck.peek(0));
                headerFont = deck.count() > 2 ? std::string(deck.peek(2)) : "";
            } else if (deck.count() > 0) {
                ASSERT_EQ(linesBesideCountLine(deck), expectedLines);
                ASSERT_EQ(deck.peek(0), headerTitle);
                if (deck.count() > 2) {
                    ASSERT_EQ(deck.peek(2), headerFont);
                }
            }
            if (command == 8 && deck.count() > 1 && deck.peek(1) != countBefore) {
                // Only a card the count line counted moves, so the count was 1 or more.
                ASSERT_GE(core::parseDecimal(countBefore), 1);
                ASSERT_GE(core::parseDecimal(deck.peek(1)), 0);
            }
            if (endedNormally && !(reached.CardNoText.empty() && reached.CardNo == 0)) {
                ASSERT_EQ(reached.CardNoText, core::formatDecimal(reached.CardNo));
            }
            ASSERT_FALSE(randomDrill.questionOpen());
        }
    }
};

TEST_F(InvariantTest, LongCommandSequencesKeepTheDeckWhole) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        runSequence(seed);
        if (HasFatalFailure())
            return;
    }
}

} // namespace
} // namespace drill::test
