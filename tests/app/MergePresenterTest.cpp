// The merge window's presenter: a conflict copy read beside the deck, its differences in words,
// the learner's choice for a card edited on both sides, the merge taken into the deck as one
// edit, and the copy moved aside; and the status line about copies found beside a deck.

#include "app/MergePresenter.h"

#include "TemporaryFolder.h"
#include "app/ConflictCopyWatch.h"
#include "core/DeckLayout.h"
#include "deck/Document.h"
#include "review/CardIdentity.h"
#include "review/HistoryLine.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using app::BothEditedChoice;
using testing_support::writeFile;

constexpr review::Seconds kEdited = 1'767'600'000;
const std::string kCopyName = "deck.sync-conflict-20260106-080000-ABCDEF7.dat";

// A deck file of "QUESTION/ANSWER" cards, CR LF ends, explanations empty.
std::string deckText(const std::vector<std::string>& cards, int unlearned,
                     const std::string& title = "English") {
    std::string text = title + "\r\n" + std::to_string(unlearned) + "\r\n12\r\n";
    for (const std::string& card : cards) {
        const auto slash = card.find('/');
        text += card.substr(0, slash) + "\r\n" + card.substr(slash + 1) + "\r\n\r\n";
    }
    return text;
}

// The questions of a deck's lines, the unlearned ones, "|", the learned ones.
std::string shape(const core::LineList& lines) {
    std::string text;
    namespace layout = core::deck_layout;
    const int unlearned = std::stoi(std::string(lines.peek(layout::kCountLine)));
    const int cards = layout::cardCount(lines.count());
    for (int card = 0; card < cards; ++card)
        text += (card == unlearned ? "| " : "") +
                std::string(lines.peek(layout::questionLine(card))) + " ";
    return text + (unlearned == cards ? "|" : "");
}

std::string carryLine(const std::string& from, const std::string& to, const std::string& answer,
                      review::Seconds time, std::uint64_t id) {
    return review::formatLine(review::Carry{
        {time, review::identityOf(from, answer), review::identityOf(to, answer)}, id});
}

// A deck and a Syncthing copy of it in a folder, with a history that shows X edited differently
// on the two computers.
class TwoSides : public testing::Test {
protected:
    TwoSides() {
        deckPath_ =
            writeFile(folder_ / "deck.dat", deckText({"A/a", "B/b", "X1/x", "C/c"}, 3, "English"));
        copyPath_ = writeFile(folder_ / kCopyName,
                              deckText({"A/a", "X2/x", "D/d", "C/c", "B/b"}, 3, "Eigo"));
        fs::create_directory(folder_ / "pelnaro-history");
        writeFile(folder_ / "pelnaro-history" / "desktop.tsv",
                  std::string(review::kHistoryHeader) + "\n" +
                      carryLine("X", "X1", "x", kEdited, 1) + "\n" +
                      carryLine("X", "X2", "x", kEdited + 5, 2) + "\n");
    }

    app::MergeDeck deckAsRead() const {
        core::LineList lines;
        lines.load(deckPath_);
        return {lines, core::TextEncoding::ShiftJis, deckPath_};
    }

    app::MergePresenter readPresenter() const {
        app::MergePresenter presenter(deckPath_, copyPath_);
        presenter.readingStarted();
        presenter.readingDone(app::readMerge(deckAsRead(), copyPath_));
        return presenter;
    }

    testing_support::TemporaryFolder folder_;
    fs::path deckPath_;
    fs::path copyPath_;
};

TEST_F(TwoSides, ListsEveryDifferenceWithWhatTheMergeDoes) {
    app::MergePresenter presenter(deckPath_, copyPath_);
    EXPECT_EQ(presenter.view().heading, kCopyName + " をデッキ deck.dat に統合します");
    presenter.readingStarted();
    EXPECT_TRUE(presenter.view().busy);
    EXPECT_FALSE(presenter.view().mergeEnabled);
    EXPECT_NE(presenter.view().status.find("読んで"), std::string::npos);

    presenter.readingDone(app::readMerge(deckAsRead(), copyPath_));
    const app::MergeView& view = presenter.view();
    EXPECT_FALSE(view.busy);
    EXPECT_TRUE(view.mergeEnabled);
    EXPECT_EQ(view.counts,
              "同じ 2 枚、相手で覚えた 1 枚、相手でもう一度 0 枚、書き換えた 0 枚、"
              "相手で足した 1 枚、両方で書き換えた 1 組、こちらだけ 0 枚、削除した 0 枚");
    ASSERT_EQ(view.header.size(), 1u);
    EXPECT_EQ(view.header[0].what, "タイトルが違う");
    EXPECT_EQ(view.header[0].text, "English");
    EXPECT_EQ(view.header[0].textThere, "Eigo");
    std::vector<std::string> rows;
    for (const app::MergeRow& row : view.cards)
        rows.push_back(row.what + " " + row.does + " " + row.cardHere + " " + row.cardThere + " " +
                       row.text + " " + row.textThere + (row.choosable ? " (選べる)" : ""));
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "相手で覚えた 記憶完了にします 2 5 B ",
                        "両方で書き換えた 両方残します 3 2 X1 X2 (選べる)",
                        "相手だけにある デッキに足します  3 D ",
                    }));
    EXPECT_EQ(shape(presenter.mergedLines()), "A X1 X2 D | C B ");
}

TEST_F(TwoSides, TheChoiceForACardEditedOnBothSidesDecidesWhichVersionStays) {
    const struct {
        BothEditedChoice choice;
        std::string does;
        std::string merged;
    } cases[] = {
        {BothEditedChoice::KeepBoth, "両方残します", "A X1 X2 D | C B "},
        {BothEditedChoice::KeepHere, "こちらの文だけ残します", "A X1 D | C B "},
        {BothEditedChoice::KeepThere, "相手の文だけ残します", "A X2 D | C B "},
    };
    for (const auto& each : cases) {
        app::MergePresenter presenter = readPresenter();
        presenter.choose(1, each.choice);
        // A row that is no choice stays as it was.
        presenter.choose(0, BothEditedChoice::KeepThere);
        EXPECT_EQ(presenter.view().cards[1].does, each.does);
        EXPECT_EQ(presenter.view().cards[0].does, "記憶完了にします");
        EXPECT_EQ(shape(presenter.mergedLines()), each.merged) << each.does;
    }
}

// The merge goes into the deck as one edit: undo brings every line back, redo the merge.
TEST_F(TwoSides, TheMergeIsOneEditOfTheDeck) {
    auto shared = std::make_shared<core::SharedDeck>();
    shared->load(deckPath_, nullptr);
    deck::Document document(shared);
    const std::string before(shared->lines().readText());
    const core::LineList merged = readPresenter().mergedLines();

    document.replaceCards(merged, std::string(app::MergePresenter::kEditDescription));
    EXPECT_EQ(shape(shared->lines()), "A X1 X2 D | C B ");
    EXPECT_EQ(document.unlearnedCount(), 4);
    EXPECT_TRUE(shared->modified());
    EXPECT_EQ(document.undoText(), "競合コピーの統合");

    document.undo();
    EXPECT_EQ(document.text(core::TextEncoding::ShiftJis), before);
    EXPECT_EQ(document.unlearnedCount(), 3);
    EXPECT_FALSE(document.isModified());
    document.redo();
    EXPECT_EQ(shape(shared->lines()), "A X1 X2 D | C B ");

    // A merge that changes nothing makes no edit.
    document.replaceCards(shared->lines(), "nothing");
    EXPECT_EQ(document.undoText(), "競合コピーの統合");
}

TEST_F(TwoSides, TheCopyIsMovedAsideAfterTheMerge) {
    const app::MergePresenter presenter = readPresenter();
    EXPECT_EQ(presenter.moveCopyAside(),
              kCopyName + " を統合し、pelnaro-history/merged/" + kCopyName + " に移しました");
    EXPECT_FALSE(fs::exists(copyPath_));
    EXPECT_TRUE(fs::exists(folder_ / "pelnaro-history" / "merged" / kCopyName));
    // Gone already: nothing moves, and the line says so.
    const std::string again = presenter.moveCopyAside();
    EXPECT_NE(again.find("移せませんでした"), std::string::npos) << again;
}

TEST_F(TwoSides, ACopyRewrittenAfterItsReadingStaysWhereItIs) {
    const app::MergePresenter presenter = readPresenter();
    EXPECT_FALSE(presenter.copyChangedSinceReading());
    // A sync tool brings the other computer's newer save under the same name.
    writeFile(copyPath_, deckText({"A/a", "X2/x", "D/d", "E/e", "C/c", "B/b"}, 4, "Eigo"));
    EXPECT_TRUE(presenter.copyChangedSinceReading());
    const std::string said = presenter.moveCopyAside();
    EXPECT_NE(said.find("移さずに残しています"), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(copyPath_));
    EXPECT_FALSE(fs::exists(folder_ / "pelnaro-history" / "merged" / kCopyName));
}

TEST_F(TwoSides, ACopyThatCannotBeMergedIsRefusedWithItsName) {
    const struct {
        std::string copy;
        std::string says;
    } cases[] = {
        {"not a deck at all", "デッキとして読めません"},
        {deckText({"P/p", "Q/q"}, 2), "同じカードが 1 枚もない"},
        {deckText({"A/a", "\xe3\x81\x82/b"}, 2), "文字コードが違う"},
    };
    writeFile(deckPath_, deckText({"A/a", "\x82\xa0/b"}, 2));
    for (const auto& each : cases) {
        writeFile(copyPath_, each.copy);
        const app::MergePresenter presenter = readPresenter();
        EXPECT_FALSE(presenter.view().mergeEnabled);
        EXPECT_FALSE(presenter.view().busy);
        EXPECT_TRUE(presenter.view().cards.empty());
        EXPECT_NE(presenter.view().status.find(kCopyName), std::string::npos)
            << presenter.view().status;
        EXPECT_NE(presenter.view().status.find(each.says), std::string::npos)
            << presenter.view().status;
    }
    fs::remove(copyPath_);
    EXPECT_NE(readPresenter().view().status.find(kCopyName), std::string::npos);
}

TEST(ConflictCopyWatch, SaysWhatIsFoundOnceAndAgainOnlyWhenItChanges) {
    testing_support::TemporaryFolder folder;
    const std::string deck = deckText({"A/a", "B/b"}, 2);
    const fs::path deckPath = writeFile(folder / "deck.dat", deck);
    core::LineList lines;
    lines.load(deckPath);
    app::ConflictCopyWatch watch;

    EXPECT_EQ(watch.look(deckPath, lines), std::optional<std::string>(""));
    EXPECT_EQ(watch.look(deckPath, lines), std::nullopt);

    writeFile(folder / kCopyName, deck);
    EXPECT_EQ(watch.look(deckPath, lines),
              "別のコンピューターで保存したデッキが残っています: " + kCopyName +
                  "。ファイル > 競合コピーを統合 で取り込めます");
    EXPECT_EQ(watch.look(deckPath, lines), std::nullopt);

    // A OneDrive name counts once it reads as the deck, and no longer once it does not.
    writeFile(folder / "deck-LAPTOP.dat", deck);
    EXPECT_EQ(watch.look(deckPath, lines),
              "別のコンピューターで保存したデッキが残っています: deck-LAPTOP.dat ほか 1 件。"
              "ファイル > 競合コピーを統合 で取り込めます");
    EXPECT_EQ(watch.copies().size(), 2u);
    writeFile(folder / "deck-LAPTOP.dat", "notes, longer than they were");
    EXPECT_NE(watch.look(deckPath, lines), std::nullopt);
    EXPECT_EQ(watch.copies().size(), 1u);

    fs::remove(folder / kCopyName);
    EXPECT_EQ(watch.look(deckPath, lines), std::optional<std::string>(""));
    // A deck never saved has no folder to look in.
    EXPECT_EQ(watch.look({}, lines), std::nullopt);
}

} // namespace
