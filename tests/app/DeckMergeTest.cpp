// The merge of a deck with a conflict copy of it, card by card: what each side did, as the decks
// and the history show it, is in the merged deck, and nothing of either deck is lost.

#include "app/DeckMerge.h"

#include "TemporaryFolder.h"
#include "TwoComputers.h"
#include "app/DeckFile.h"
#include "core/DeckLayout.h"
#include "review/CardIdentity.h"
#include "review/HistoryLine.h"

#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

using Kind = app::MergeDifference::Kind;
using review::Grade;

constexpr review::Seconds kParted = 1'767'600'000;

// Cards as "QUESTION/ANSWER[/EXPLANATION]"; a card's answer names it, so an edited question
// keeps it recognisable in the expectations.
core::LineList deck(std::initializer_list<std::string> cards, int unlearned,
                    std::string title = "英語", std::string fontSize = "12") {
    core::LineList lines;
    lines.append(core::Text(title));
    lines.append(core::Text(std::to_string(unlearned)));
    lines.append(core::Text(fontSize));
    for (const std::string& card : cards) {
        std::istringstream fields(card);
        std::string field[3];
        for (std::string& text : field)
            std::getline(fields, text, '/');
        for (const std::string& text : field)
            lines.append(core::Text(text));
    }
    return lines;
}

review::CardIdentity identity(const std::string& question, const std::string& answer) {
    return review::identityOf(question, answer);
}

// A history held in memory as readHistory() gives it.
class History {
public:
    History& review(const std::string& question, const std::string& answer, review::Seconds time,
                    Grade grade) {
        review::MergedHistory::Entry entry{};
        entry.time = static_cast<std::uint32_t>(time);
        entry.identityAndGrade = static_cast<std::uint32_t>(history_.identities.size()) << 3 |
                                 static_cast<std::uint32_t>(grade);
        entry.id = history_.reviews.size() + 1;
        history_.identities.push_back(identity(question, answer));
        history_.reviews.push_back(entry);
        return *this;
    }
    History& event(const std::string& question, const std::string& answer, review::Seconds time,
                   review::CardEventKind kind) {
        history_.events.push_back({time, identity(question, answer), kind});
        return *this;
    }
    History& carry(const std::string& fromQuestion, const std::string& toQuestion,
                   const std::string& answer, review::Seconds time) {
        history_.carries.push_back(
            {time, identity(fromQuestion, answer), identity(toQuestion, answer)});
        return *this;
    }
    const review::MergedHistory& get() const { return history_; }

private:
    review::MergedHistory history_;
};

// The merged deck's questions, the unlearned ones, "|", the learned ones.
std::string shape(const core::LineList& lines) {
    std::string text;
    const std::int32_t unlearned = std::stoi(std::string(lines.peek(1)));
    for (std::int32_t card = 0; core::deck_layout::questionLine(card) < lines.count(); ++card) {
        if (card == unlearned)
            text += "| ";
        text += std::string(lines.peek(core::deck_layout::questionLine(card))) + " ";
    }
    return text + (unlearned == (lines.count() - 3) / 3 ? "|" : "");
}

std::string kindName(Kind kind) {
    switch (kind) {
    case Kind::LearnedThere:
        return "learned there";
    case Kind::LearnedHere:
        return "learned here";
    case Kind::LapsedThere:
        return "lapsed there";
    case Kind::LapsedHere:
        return "lapsed here";
    case Kind::EditedThere:
        return "edited there";
    case Kind::EditedHere:
        return "edited here";
    case Kind::EditedOnBoth:
        return "edited on both";
    case Kind::OnlyThere:
        return "only there";
    case Kind::OnlyHere:
        return "only here";
    case Kind::DeletedHere:
        return "deleted here";
    case Kind::DeletedThere:
        return "deleted there";
    case Kind::ExplanationDiffers:
        return "explanation";
    case Kind::Title:
        return "title";
    case Kind::FontSize:
        return "font size";
    case Kind::Encoding:
        return "encoding";
    }
    return "?";
}

std::vector<std::string> listed(const app::DeckMerge& merge) {
    std::vector<std::string> lines;
    for (const app::MergeDifference& difference : merge.differences) {
        const auto number = [](const std::optional<std::int32_t>& card) {
            return card ? std::to_string(*card + 1) : std::string("-");
        };
        lines.push_back(kindName(difference.kind) + " " + number(difference.cardHere) + " " +
                        number(difference.cardThere) + " " + difference.text +
                        (difference.textThere.empty() ? "" : " " + difference.textThere));
    }
    return lines;
}

app::DeckMerge merge(const core::LineList& here, const core::LineList& there,
                     const History& history = {}) {
    return app::mergeDecks({here, core::TextEncoding::ShiftJis},
                           {there, core::TextEncoding::ShiftJis}, history.get());
}

// The day: both computers memorise, the laptop lapses one, edits one and adds one.
TEST(DeckMerge, TakesInWhatEachSideDid) {
    // Both started from A B C | D E, D and E memorised long ago.
    History history;
    history.review("D", "d", kParted - 100, Grade::Good)
        .review("E", "e", kParted - 90, Grade::Good)
        .review("A", "a", kParted + 1, Grade::Good)  // here: 記憶完了 on A
        .review("B", "b", kParted + 2, Grade::Good)  // there: 記憶完了 on B
        .review("D", "d", kParted + 3, Grade::Again) // there: もう一度 on D
        .carry("C", "C2", "c", kParted + 4);         // there: C edited
    const core::LineList here = deck({"B/b", "C/c/old", "D/d", "E/e", "A/a"}, 2);
    const core::LineList there = deck({"A/a", "C2/c/new", "D/d", "F/f", "E/e", "B/b"}, 4);

    const app::DeckMerge merged = merge(here, there, history);

    EXPECT_EQ(shape(merged.lines), "C2 D F | E A B ");
    EXPECT_TRUE(merged.changed);
    EXPECT_EQ(listed(merged), (std::vector<std::string>{
                                  "learned there 1 6 B", "edited there 2 2 C C2",
                                  "lapsed there 3 3 D", "learned here 5 1 A", "only there - 4 F"}));
    const app::MergeCounts& counts = merged.counts;
    EXPECT_EQ(std::vector<int>({counts.same, counts.learnedThere, counts.lapsedThere, counts.edited,
                                counts.added, counts.inQuestion, counts.onlyHere, counts.deleted}),
              (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(merged.lines.peek(5), "new") << "the edited card is the copy's, all of it";
}

// Where the sides disagree, the history's last review of the card decides; without one, learned
// on either side stays learned. The history is asked only where they disagree.
TEST(DeckMerge, LearnedFollowsTheLastReviewWhereTheSidesDisagree) {
    struct Case {
        const char* what;
        std::vector<std::pair<review::Seconds, Grade>> reviews;
        bool learnedHere;
        const char* shape;
        const char* listed;
    };
    const Case cases[] = {
        {"no review: learned there", {}, false, "| X ", "learned there 1 1 X"},
        {"no review: learned here", {}, true, "| X ", "learned here 1 1 X"},
        {"memorised there", {{kParted, Grade::Good}}, false, "| X ", "learned there 1 1 X"},
        {"lapsed there after",
         {{kParted, Grade::Good}, {kParted + 5, Grade::Again}},
         true,
         "X |",
         "lapsed there 1 1 X"},
        {"lapsed here after",
         {{kParted, Grade::Good}, {kParted + 5, Grade::Again}},
         false,
         "X |",
         "lapsed here 1 1 X"},
        {"reviewed after a lapse",
         {{kParted, Grade::Again}, {kParted + 5, Grade::Hard}},
         false,
         "| X ",
         "learned there 1 1 X"},
        {"a lapse and a grade in one second",
         {{kParted, Grade::Easy}, {kParted, Grade::Again}},
         false,
         "X |",
         "lapsed here 1 1 X"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        History history;
        for (const auto& [time, grade] : entry.reviews)
            history.review("X", "x", time, grade);
        const core::LineList learned = deck({"X/x"}, 0);
        const core::LineList unlearned = deck({"X/x"}, 1);
        const app::DeckMerge merged = entry.learnedHere ? merge(learned, unlearned, history)
                                                        : merge(unlearned, learned, history);
        EXPECT_EQ(shape(merged.lines), entry.shape);
        EXPECT_EQ(listed(merged), std::vector<std::string>{entry.listed});
    }
    // Both sides agree: the deck stands, whatever the history says.
    History lapsed;
    lapsed.review("X", "x", kParted, Grade::Again);
    const app::DeckMerge agreed = merge(deck({"X/x"}, 0), deck({"X/x"}, 0), lapsed);
    EXPECT_FALSE(agreed.changed);
    EXPECT_TRUE(agreed.differences.empty());
}

// A move in the deck editor across the unlearned count is the card's last word as a review is:
// the later of the two decides, and of two in one second, the one that unlearns.
TEST(DeckMerge, EditorMovesDecideLikeReviews) {
    using review::CardEventKind;
    struct Case {
        const char* what;
        History history;
        bool learnedHere;
        const char* listed;
    };
    const Case cases[] = {
        {"moved to unlearned there after its review",
         History()
             .review("X", "x", kParted, Grade::Good)
             .event("X", "x", kParted + 5, CardEventKind::Unlearned),
         true, "lapsed there 1 1 X"},
        {"moved to learned there after a lapse",
         History()
             .review("X", "x", kParted, Grade::Again)
             .event("X", "x", kParted + 5, CardEventKind::Learned),
         false, "learned there 1 1 X"},
        {"reviewed after the move",
         History()
             .event("X", "x", kParted, CardEventKind::Unlearned)
             .review("X", "x", kParted + 5, Grade::Good),
         false, "learned there 1 1 X"},
        {"a move and a grade in one second",
         History()
             .review("X", "x", kParted, Grade::Good)
             .event("X", "x", kParted, CardEventKind::Unlearned),
         true, "lapsed there 1 1 X"},
        {"a deletion undone says nothing of learning",
         History()
             .review("X", "x", kParted, Grade::Again)
             .event("X", "x", kParted + 5, CardEventKind::Deleted),
         true, "lapsed there 1 1 X"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        const core::LineList learned = deck({"X/x"}, 0);
        const core::LineList unlearned = deck({"X/x"}, 1);
        const app::DeckMerge merged = entry.learnedHere ? merge(learned, unlearned, entry.history)
                                                        : merge(unlearned, learned, entry.history);
        EXPECT_EQ(listed(merged), std::vector<std::string>{entry.listed});
    }
}

// A card one side lacks is left out where the history shows it deleted in the editor (its text,
// or an earlier text of it) after all that was done to it; otherwise kept, as an added card is.
TEST(DeckMerge, ACardDeletedInTheEditorIsLeftOutUnlessDoneToAfter) {
    using review::CardEventKind;
    struct Case {
        const char* what;
        History history;
        const char* shape; // of here A X | B, there A | B
        const char* listed;
    };
    const Case cases[] = {
        {"deleted there", History().event("X", "x", kParted + 5, CardEventKind::Deleted), "A | B ",
         "deleted there 2 - X"},
        {"reviewed after the deletion",
         History()
             .event("X", "x", kParted + 5, CardEventKind::Deleted)
             .review("X", "x", kParted + 6, Grade::Again),
         "A X | B ", "only here 2 - X"},
        {"moved in the editor after it",
         History()
             .event("X", "x", kParted + 5, CardEventKind::Deleted)
             .event("X", "x", kParted + 6, CardEventKind::Unlearned),
         "A X | B ", "only here 2 - X"},
        {"in the same second as a review",
         History()
             .review("X", "x", kParted + 5, Grade::Good)
             .event("X", "x", kParted + 5, CardEventKind::Deleted),
         "A X | B ", "only here 2 - X"},
        {"edited here after the deletion of its old text",
         History()
             .event("X0", "x", kParted + 5, CardEventKind::Deleted)
             .carry("X0", "X", "x", kParted + 6),
         "A X | B ", "only here 2 - X"},
        {"its old text deleted there after the edit here",
         History()
             .carry("X0", "X", "x", kParted + 5)
             .event("X0", "x", kParted + 6, CardEventKind::Deleted),
         "A | B ", "deleted there 2 - X"},
        {"another card deleted", History().event("Y", "y", kParted + 5, CardEventKind::Deleted),
         "A X | B ", "only here 2 - X"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        const core::LineList here = deck({"A/a", "X/x", "B/b"}, 2);
        const core::LineList there = deck({"A/a", "B/b"}, 1);
        const bool deleted = std::string(entry.listed).starts_with("deleted");
        const app::DeckMerge merged = merge(here, there, entry.history);
        EXPECT_EQ(shape(merged.lines), entry.shape);
        EXPECT_EQ(listed(merged), std::vector<std::string>{entry.listed});
        EXPECT_EQ(merged.counts.deleted, deleted ? 1 : 0);
        EXPECT_EQ(merged.changed, deleted);

        // The other way round: the copy's card is not taken in.
        const app::DeckMerge back = merge(there, here, entry.history);
        EXPECT_EQ(shape(back.lines), deleted ? "A | B " : "A X | B ");
        EXPECT_EQ(listed(back),
                  std::vector<std::string>{deleted ? "deleted here - 2 X" : "only there - 2 X"});
        EXPECT_EQ(back.changed, !deleted);
    }
}

TEST(DeckMerge, EditsTakeTheNewerTextAndEditsOnBothSidesKeepBoth) {
    History history;
    history
        .carry("A", "A1", "a", kParted + 1) // here
        .carry("A", "A2", "a", kParted + 2) // there
        .carry("B", "B1", "b", kParted + 3) // here
        .carry("C", "C1", "c", kParted + 4) // there, then again there
        .carry("C1", "C2", "c", kParted + 5);
    const app::DeckMerge merged =
        merge(deck({"A1/a", "B1/b", "C/c"}, 3), deck({"C2/c", "B/b", "A2/a"}, 3), history);
    EXPECT_EQ(shape(merged.lines), "A1 B1 C2 A2 |");
    EXPECT_EQ(listed(merged),
              (std::vector<std::string>{"edited on both 1 3 A1 A2", "edited here 2 2 B1 B",
                                        "edited there 3 1 C C2"}));
    EXPECT_EQ(merged.counts.inQuestion, 1);
    EXPECT_EQ(merged.counts.edited, 2);

    // An edit undone and made again: the text the last carry led to is the newer.
    History ring;
    ring.carry("A", "A1", "a", kParted + 1)
        .carry("A1", "A", "a", kParted + 2)
        .carry("A", "A1", "a", kParted + 3);
    EXPECT_EQ(shape(merge(deck({"A/a"}, 1), deck({"A1/a"}, 1), ring).lines), "A1 |");
    EXPECT_EQ(shape(merge(deck({"A1/a"}, 1), deck({"A/a"}, 1), ring).lines), "A1 |");
}

// A card edited twice on one side, lapsed between the edits: that lapse is the card's last
// review, though neither side's text was the one reviewed.
TEST(DeckMerge, AnEditedCardsReviewsAreThoseOfEveryTextItHad) {
    History history;
    history.review("O", "o", kParted - 10, Grade::Good)
        .carry("O", "M", "o", kParted + 1)
        .review("M", "o", kParted + 2, Grade::Again)
        .carry("M", "N", "o", kParted + 3);
    const app::DeckMerge merged = merge(deck({"N/o"}, 1), deck({"O/o"}, 0), history);
    EXPECT_EQ(shape(merged.lines), "N |");
    EXPECT_EQ(listed(merged),
              (std::vector<std::string>{"edited here 1 1 N O", "lapsed here 1 1 N"}));
}

TEST(DeckMerge, KeepsCardsOfOneSideAndThisSidesHeader) {
    const core::LineList here = deck({"A/a/e1", "X/x", "X/x", "B/b"}, 2, "英語", "12");
    const core::LineList there = deck({"A/a/e2", "X/x", "C/c", "D/d"}, 3, "英語 2", "14");
    const app::DeckMerge merged =
        app::mergeDecks({here, core::TextEncoding::ShiftJis}, {there, core::TextEncoding::Utf8},
                        review::MergedHistory());
    // The second X and B are this deck's alone; C (unlearned) and D (learned) the copy's.
    EXPECT_EQ(shape(merged.lines), "A X C | X B D ");
    EXPECT_EQ(merged.lines.peek(0), "英語");
    EXPECT_EQ(merged.lines.peek(2), "12");
    EXPECT_EQ(merged.lines.peek(5), "e1");
    EXPECT_EQ(listed(merged),
              (std::vector<std::string>{"title - - 英語 英語 2", "font size - - 12 14",
                                        "encoding - - Shift-JIS UTF-8", "explanation 1 1 A",
                                        "only here 3 - X", "only here 4 - B", "only there - 3 C",
                                        "only there - 4 D"}));
    EXPECT_EQ(merged.counts.same, 1);
    EXPECT_EQ(merged.counts.onlyHere, 2);
    EXPECT_EQ(merged.counts.added, 2);
}

// Two computers' folders met by a sync tool: each computer's history file, and the laptop's deck
// beside the desktop's as a conflict copy. The files read as the command reads them.
TEST(DeckMerge, ReadsTheDecksAndBothComputersHistoryFiles) {
    testing_support::TemporaryFolder folder;
    const auto deckPath = testing_support::writeFile(
        folder / "deck.dat", "英語\r\n1\r\n12\r\nB\r\nb\r\n\r\nA\r\na\r\n\r\n");
    const auto copyPath =
        testing_support::writeFile(folder / "deck.sync-conflict-20260106-080000-ABCDEF7.dat",
                                   "英語\r\n1\r\n12\r\nA\r\na\r\n\r\nB2\r\nb\r\n\r\n");
    const auto line = [](const review::HistoryLine& entry) {
        return std::visit([](const auto& value) { return review::formatLine(value); }, entry) +
               "\n";
    };
    std::filesystem::create_directory(review::historyFolderOf(deckPath));
    testing_support::writeFile(
        review::historyFolderOf(deckPath) / "reviews-desktop.tsv",
        std::string(review::kHistoryHeader) + "\n" +
            line(review::Review{kParted + 1, identity("A", "a"), Grade::Good, 0, 1, {}}));
    testing_support::writeFile(
        review::historyFolderOf(deckPath) / "reviews-laptop.tsv",
        std::string(review::kHistoryHeader) + "\n" +
            line(review::Review{kParted + 2, identity("B", "b"), Grade::Good, 0, 2, {}}) +
            line(review::Carry{{kParted + 3, identity("B", "b"), identity("B2", "b")}, 3}));

    const app::DeckFile deck = app::readDeckFile(deckPath);
    const app::DeckFile copy = app::readDeckFile(copyPath);
    const app::DeckMerge merged =
        app::mergeDecks({deck.lines, deck.encoding}, {copy.lines, copy.encoding},
                        review::readHistory(review::historyFolderOf(deckPath)));
    EXPECT_EQ(shape(merged.lines), "| A B2 ");
    EXPECT_EQ(merged.counts.learnedThere, 1);
    EXPECT_EQ(merged.counts.edited, 1);

    testing_support::writeFile(folder / "cut.dat", "英語\r\n1\r\n12\r\nA\r\n");
    EXPECT_THROW(app::readDeckFile(folder / "cut.dat"), app::NotADeckError);
}

TEST(DeckMerge, AnotherDeckSharesNoCard) {
    EXPECT_TRUE(app::shareCards(deck({"A/a", "B/b"}, 0), deck({"C/c", "b/B"}, 2)));
    EXPECT_FALSE(app::shareCards(deck({"A/a", "B/b"}, 0), deck({"C/c", "A/b"}, 2)));
    EXPECT_FALSE(app::shareCards(deck({}, 0), deck({"A/a"}, 1)));
}

// Random days of two computers: every promise holds in both orders of the merge, the two orders
// give the same cards, and a deck merged with itself is left as it is.
TEST(DeckMerge, HoldsWhatBothComputersDidOnRandomDays) {
    std::mt19937 random(30);
    for (int day = 0; day < 400; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        const int cards = static_cast<int>(random() % 12);
        app_testing::TwoComputers computers(cards, static_cast<int>(random() % (cards + 1)));
        computers.part();
        const int actions = static_cast<int>(random() % 16);
        for (int action = 0; action < actions; ++action) {
            const int side = static_cast<int>(random() % 2);
            const unsigned pick = random();
            switch (random() % 8) {
            case 0:
                computers.memorise(side, pick);
                break;
            case 1:
                computers.lapse(side, pick);
                break;
            case 2:
                computers.review(side, pick, static_cast<Grade>(2 + pick % 3));
                break;
            case 3:
                computers.edit(side, pick);
                break;
            case 4:
                computers.add(side);
                break;
            case 5:
                computers.moveInEditor(side, pick);
                break;
            case 6:
                computers.remove(side, pick);
                break;
            default:
                break;
            }
        }
        const core::LineList sides[] = {computers.lines(0), computers.lines(1)};
        const auto mergeOf = [&](int here, int there) {
            return app::mergeDecks({sides[here], core::TextEncoding::ShiftJis},
                                   {sides[there], core::TextEncoding::ShiftJis},
                                   computers.history());
        };
        const app::DeckMerge forth = mergeOf(0, 1);
        const app::DeckMerge back = mergeOf(1, 0);
        EXPECT_EQ(computers.brokenPromises(0, forth), std::vector<std::string>());
        EXPECT_EQ(computers.brokenPromises(1, back), std::vector<std::string>());
        EXPECT_EQ(app_testing::TwoComputers::cardsOf(forth.lines),
                  app_testing::TwoComputers::cardsOf(back.lines));
        for (int side = 0; side < 2; ++side) {
            const app::DeckMerge itself = mergeOf(side, side);
            EXPECT_FALSE(itself.changed);
            EXPECT_TRUE(itself.differences.empty());
            EXPECT_EQ(shape(itself.lines), shape(sides[side]));
        }
    }
}

} // namespace
