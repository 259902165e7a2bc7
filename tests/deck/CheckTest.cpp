#include "deck/Check.h"

#include "DeckText.h"
#include "TemporaryFolder.h"
#include "deck/Document.h"

#include <gtest/gtest.h>

namespace {

using deck_testing::deckBytes;

std::string described(const std::vector<deck::Problem>& problems) {
    std::string out;
    for (const deck::Problem& problem : problems) {
        out += std::to_string(problem.line) + ":";
        out += problem.row ? std::to_string(*problem.row) : "-";
        out += " " + problem.message + "\n";
    }
    return out;
}

TEST(Check, NamesEachFaultWithItsLine) {
    const struct {
        std::string name;
        std::string bytes;
        std::string problems;
    } cases[] = {
        {"sound", deckBytes({"T", "1", "12", "Q", "A", ""}), ""},
        {"sound, no card", deckBytes({"T", "0", "9"}), ""},
        {"empty file", "", "1:- 見出しの 3 行（タイトル、未修数、文字サイズ）がそろっていません\n"},
        {"count not a number", deckBytes({"T", "12x", "28", "Q", "A", ""}),
         "2:- 未修数の行が数ではありません: 「12x」\n"},
        {"count too big", deckBytes({"T", "2", "12", "Q", "A", ""}),
         "2:- 未修数 2 がカードの枚数 1 を超えています\n"},
        {"count negative", deckBytes({"T", "-1", "12"}), "2:- 未修数が負の数です: 「-1」\n"},
        {"font size", deckBytes({"T", "0", "8"}),
         "3:- 文字サイズの行が 9 から 28 までの数ではありません: 「8」\n"},
        {"font size text", deckBytes({"T", "0", "大"}),
         "3:- 文字サイズの行が 9 から 28 までの数ではありません: 「大」\n"},
        {"cut short", deckBytes({"T", "1", "12", "Q", "A", "", "Q2"}),
         "7:1 最後のカードが欠けています（1 行しかありません）\n"},
        {"undecodable", deckBytes({"T", "1", "12", "Q\x80", "A", ""}),
         "4:0 読めないバイトがあります（Shift-JIS として）\n"},
        {"empty question", deckBytes({"T", "2", "12", "Q", "A", "", "", "A", ""}),
         "7:1 問題が空です\n"},
        {"NUL", deckBytes({"T", "1", "12", "Q", "A"}) + std::string("E\0rest", 6),
         "6:0 NUL バイトがあります。ここから後は読み込まれません\n"},
        {"NUL behind the last card", deckBytes({"T", "1", "12", "Q", "A", "E"}) + '\0',
         "7:0 NUL バイトがあります。ここから後は読み込まれません\n"},
        {"NUL in the header", std::string("T\r\n\0", 4),
         "1:- 見出しの 3 行（タイトル、未修数、文字サイズ）がそろっていません\n"
         "2:- NUL バイトがあります。ここから後は読み込まれません\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(described(deck::checkDeckBytes(c.bytes)), c.problems);
    }
}

TEST(Check, AThousandBadLinesAreReportedAsTheFirstHundredAndACount) {
    std::vector<std::string> lines{"T", "1000", "12"};
    for (int card = 0; card < 1000; ++card)
        lines.insert(lines.end(), {"", "A", "E"});
    const auto problems = deck::checkDeckBytes(deckBytes(lines));
    ASSERT_EQ(problems.size(), 101u);
    EXPECT_EQ(problems[99].row, 99);
    EXPECT_EQ(problems[100].message, "ほかにも問題が空のカードが 900 件あります");
}

TEST(Check, ADocumentIsCheckedForWhatAnEditCanLeave) {
    deck::Document document;
    document.addCard();
    document.setCell({0, deck::Column::Answer}, "😀");
    EXPECT_EQ(described(deck::checkDocument(document)),
              "4:0 問題が空です\n5:0 「😀」(U+1F600) は Shift-JIS で書けません\n");
}

TEST(Check, ADocumentNamesTheCountLineItRewroteUntilASaveWritesIt) {
    testing_support::TemporaryFolder folder;
    const auto path = testing_support::writeFile(
        folder / "deck.dat", "\x93\x5F\x8C\x9F\r\n9\r\n12\r\nq1\r\na1\r\ne1\r\n\r\na2\r\ne2\r\n");
    deck::Document document = deck::Document::open(path);
    EXPECT_EQ(described(deck::checkDocument(document)),
              "2:- 未修数の行「9」を 2 として読みました。保存するとこの数に書き直します\n"
              "7:1 問題が空です\n");
    document.save(path, core::TextEncoding::ShiftJis);
    EXPECT_EQ(described(deck::checkDocument(document)), "7:1 問題が空です\n");
}

TEST(Check, ADocumentReadUpToANulSaysThatASaveWouldDropTheRest) {
    testing_support::TemporaryFolder folder;
    const auto path = testing_support::writeFile(
        folder / "deck.dat", deckBytes({"T", "1", "12", "Q", "A", "E"}) + std::string("\0tail", 5));
    const deck::Document document = deck::Document::open(path);
    EXPECT_TRUE(document.nulIgnored());
    // Named at the last card, where what was not read would follow.
    EXPECT_EQ(described(deck::checkDocument(document)),
              "7:0 ファイルに NUL バイトがあり、そこから後は読み込まれていません。"
              "上書きして保存すると消えます\n");
    EXPECT_FALSE(
        deck::Document::open(testing_support::writeFile(folder / "sound.dat", "T\r\n0\r\n12\r\n"))
            .nulIgnored());
}

} // namespace
