// The program's answers that span its windows, each a table: whether closing asks, whether a
// change on disk is offered, what a 記憶完了 writes, what an edit carries, and that a change of
// the shared lines is always told.

#include "app/Session.h"

#include "EnvironmentVariable.h"
#include "TemporaryFolder.h"
#include "app/EditedCards.h"
#include "app/FirstRecall.h"
#include "app/SavedSettings.h"
#include "review/CardIdentity.h"
#include "review/History.h"
#include "review/HistoryLine.h"
#include "review/HistoryRecording.h"

#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <variant>

namespace {

using testing_support::TemporaryFolder;
using testing_support::writeFile;

constexpr review::Seconds kNow = 1'780'000'000;
const std::string kComputer = "0123456789abcdef";

// Two unlearned cards, then one learned.
constexpr const char* kDeck = "Animals\r\n2\r\n12\r\ndog\r\ninu\r\ne1\r\ncat\r\nneko\r\ne2\r\n"
                              "bird\r\ntori\r\ne3\r\n";

class SessionTest : public ::testing::Test {
protected:
    SessionTest()
        : session({[] { return kNow; }, kComputer, folder / "cache", folder / "config"}) {}

    std::filesystem::path savedDeck() {
        const std::filesystem::path path = writeFile(folder / "deck.dat", kDeck);
        session.deck()->load(path, nullptr);
        return path;
    }

    // The drill's 記憶完了 of the first card, as the drill changes the lines.
    void memoriseFirstCard(const void* drill) {
        session.deck()->edit(drill, [](core::LineList& lines) {
            for (int line = 0; line < 3; ++line) {
                lines.append(lines.get(3));
                lines.remove(3);
            }
            lines.put(1, core::Text("1"));
        });
    }

    // This computer's reviews beside the deck.
    static std::vector<review::Review> reviewsBeside(const std::filesystem::path& deck) {
        std::vector<review::Review> reviews;
        std::istringstream file(testing_support::readFile(review::historyFileOf(deck, kComputer)));
        for (std::string line; std::getline(file, line);) {
            const auto parsed = review::parseLine(line);
            if (parsed && std::holds_alternative<review::Review>(*parsed))
                reviews.push_back(std::get<review::Review>(*parsed));
        }
        return reviews;
    }

    TemporaryFolder folder;
    testing_support::EnvironmentVariable dataHome{"XDG_DATA_HOME", (folder / "data").string()};
    app::Session session;
};

const int drill = 0;
const int editor = 0;
const int review = 0;

struct ClosingCase {
    const char* name;
    std::vector<const void*> changedBy;
    bool savedAfter;
    bool asks;
};

TEST_F(SessionTest, ClosingTheDrillAsksOnlyAboutOtherWindowsUnsavedChanges) {
    const ClosingCase cases[] = {
        {"nothing changed", {}, false, false},
        {"the drill alone, as designed", {&drill}, false, false},
        {"the editor", {&editor}, false, true},
        {"the review's forgotten card", {&review}, false, true},
        {"the drill and then the editor", {&drill, &editor}, false, true},
        {"the editor, then saved", {&editor}, true, false},
    };
    savedDeck();
    for (const ClosingCase& test : cases) {
        session.deck()->load(session.deck()->path(), nullptr);
        for (const void* writer : test.changedBy)
            session.deck()->edit(writer,
                                 [](core::LineList& lines) { lines.put(2, core::Text("14")); });
        if (test.savedAfter)
            session.deck()->saved(session.deck()->path(), &editor);
        EXPECT_EQ(session.closingAsks(&drill), test.asks) << test.name;
    }
}

TEST_F(SessionTest, AChangeOnDiskIsOfferedOnceWhileTheFileIsThere) {
    EXPECT_FALSE(session.outsideChangeToOffer()) << "no deck read yet";
    session.deck()->edit(&drill, [](core::LineList& lines) { lines.append(core::Text("x")); });
    EXPECT_FALSE(session.outsideChangeToOffer()) << "a deck without a file";

    const std::filesystem::path path = savedDeck();
    EXPECT_FALSE(session.outsideChangeToOffer()) << "as read";
    writeFile(path, std::string(kDeck) + "fish\r\nsakana\r\ne4\r\n");
    EXPECT_TRUE(session.outsideChangeToOffer()) << "changed outside";
    EXPECT_FALSE(session.outsideChangeToOffer()) << "the same change again";
    session.readAgain();
    EXPECT_EQ(session.deck()->lines().count(), 15);
    EXPECT_FALSE(session.deck()->modified());

    writeFile(path, kDeck);
    std::filesystem::remove(path);
    EXPECT_FALSE(session.outsideChangeToOffer()) << "removed";
}

TEST_F(SessionTest, AFirstRecallIsAGoodReviewOfTheCardMemorised) {
    // A deck without a file has no history.
    session.deck()->replace(core::LineList(), {}, core::TextEncoding::ShiftJis, false, nullptr);
    EXPECT_EQ(app::recordFirstRecall(session), std::nullopt);

    const std::filesystem::path path = savedDeck();
    memoriseFirstCard(&drill);
    EXPECT_EQ(app::recordFirstRecall(session), kNow);
    const std::vector<review::Review> reviews = reviewsBeside(path);
    ASSERT_EQ(reviews.size(), 1u);
    EXPECT_EQ(reviews[0].card, review::identityOf("dog", "inu"));
    EXPECT_EQ(reviews[0].grade, review::Grade::Good);
    EXPECT_EQ(reviews[0].time, kNow);
}

TEST_F(SessionTest, AFirstRecallNeitherFolderTakesIsNoErrorOfTheDrill) {
    const std::filesystem::path path = savedDeck();
    // A file where the history folder should be, and no learner's folder to fall back on.
    writeFile(review::historyFolderOf(path), "");
    writeFile(folder / "data", "");
    memoriseFirstCard(&drill);
    EXPECT_EQ(app::recordFirstRecall(session), std::nullopt);
}

TEST_F(SessionTest, AnEditCarriesTheCardsHistoryToItsNewText) {
    const std::filesystem::path path = savedDeck();
    review::Review learned;
    learned.time = kNow - 86'400;
    learned.card = review::identityOf("bird", "tori");
    learned.grade = review::Grade::Good;
    learned.id = 7;
    review::recordInHistory(path, kComputer, review::formatLine(learned));

    session.deck()->edit(&editor,
                         [](core::LineList& lines) { lines.put(9, core::Text("a bird")); });
    app::EditedCards carries(session);
    const deck::CardTextChange change{core::Text("bird"), core::Text("tori"), core::Text("a bird"),
                                      core::Text("tori")};
    carries.cardTextsChanged({&change, 1});

    const review::Schedule schedule =
        app::openSchedule(session.deck()->lines(), path,
                          app::savedSettings(session.settingsFolder()), session.cacheFolder());
    EXPECT_TRUE(schedule.memory(2).known());
    EXPECT_FALSE(schedule.memory(0).known());
}

struct EditCase {
    const char* name;
    // What the change does: 0 changes a line, 1 finds nothing to do, 2 fails halfway.
    int does;
    bool told;
    bool modified;
};

TEST_F(SessionTest, EveryChangeOfTheSharedLinesIsTold) {
    const EditCase cases[] = {
        {"a change", 0, true, true},
        {"nothing to do", 1, false, false},
        {"a change that fails halfway", 2, true, true},
    };
    savedDeck();
    for (const EditCase& test : cases) {
        session.deck()->load(session.deck()->path(), nullptr);
        int told = 0;
        const core::SharedDeck::Subscription listening = session.deck()->subscribe(
            [&](core::SharedDeck::Change change, core::SharedDeck::Writer by) {
                told += change == core::SharedDeck::Change::Edited && by == &editor;
            });
        try {
            if (test.does == 1)
                session.deck()->edit(&editor, [](core::LineList&) { return false; });
            else
                session.deck()->edit(&editor, [&](core::LineList& lines) {
                    lines.put(3, core::Text("wolf"));
                    if (test.does == 2)
                        throw std::runtime_error("full");
                });
        } catch (const std::runtime_error&) {
            EXPECT_EQ(test.does, 2) << test.name;
        }
        EXPECT_EQ(told, test.told ? 1 : 0) << test.name;
        EXPECT_EQ(session.deck()->modified(), test.modified) << test.name;
        EXPECT_EQ(session.closingAsks(&drill), test.modified) << test.name;
    }
}

} // namespace
