#include "DeckText.h"
#include "LineListBytes.h"
#include "TemporaryFolder.h"
#include "deck/Document.h"
#include "deck/Export.h"
#include "import/Import.h"

#include <gtest/gtest.h>

namespace {

using deck::Document;
using deck_testing::deckBytes;

// Codes that share their character with another code come back as the code Shift-JIS writes
// it as; the export names each one and its card, and every other byte comes back.
TEST(RoundTrip, NamesTheShiftJisCodesThatDoNotComeBack) {
    // NEC's ≒ (0x8790, standard 0x81E0) and the IBM extension's ∵ (0xFA5B, standard 0x81E6).
    const std::string bytes =
        deckBytes({"T", "2", "12", "a\x87\x90", "b", "", "\x81\xE0", "\xFA\x5B", ""});
    core::LineList lines;
    testing_support::assignBytes(lines, bytes);
    const Document original = Document::fromLines(lines, {}, core::TextEncoding::ShiftJis);
    const deck::CodesNotKept codes = deck::codesNotKept(original, 10);
    ASSERT_EQ(codes.count, 2u);
    EXPECT_EQ(deck::codesNotKeptWarning(codes),
              "書き出した表を取り込み直しても、次の文字は同じ文字の別のコードになり、バイトまで"
              "同じデッキには戻りません:\n"
              "  カード 1 の「≒」（Shift-JIS 8790 → 81E0）\n"
              "  カード 2 の「∵」（Shift-JIS FA5B → 81E6）");
    EXPECT_EQ(deck::codesNotKept(original, 1).first.size(), 1u);
    const Document imported =
        Document::fromImport(imports::ImportPreview::parse(deck::exportTsv(original)), "T");
    EXPECT_EQ(imported.text(imported.encoding()),
              deckBytes({"T", "2", "12", "a\x81\xE0", "b", "", "\x81\xE0", "\x81\xE6", ""}));
}

// A deck gives the same bytes after a trip through tab-separated text, in either encoding: its
// cards, the boundary, the font size, the title and the encoding travel in the text.
TEST(RoundTrip, DeckToTsvToDeckGivesTheSameBytes) {
    const struct {
        std::string name;
        std::string bytes;
        core::TextEncoding encoding;
    } cases[] = {
        {"awkward fields",
         deckBytes({"Title", "4", "12", "#tag:like", "\"quoted\"", "a\tb", "<b>not html</b>",
                    "&amp;", "", "\"x\" y", "", "", "a,b", " lead", "trail "}),
         core::TextEncoding::Utf8},
        {"Shift-JIS",
         deckBytes({"\x95\x5C", "1", "12", "\x83\x5C\x83\x74\x83\x67", "\x81\x60", "\\"}),
         core::TextEncoding::ShiftJis},
        {"UTF-8", deckBytes({"表", "1", "12", "😀", "ünï", "表示"}), core::TextEncoding::Utf8},
        {"UTF-8 that Shift-JIS could hold", deckBytes({"表", "1", "12", "猫", "cat", "動物"}),
         core::TextEncoding::Utf8},
        {"a first card that reads like column names",
         deckBytes({"T", "2", "12", "Front", "Back", "", "問題", "答え", ""}),
         core::TextEncoding::Utf8},
        {"the sample deck", testing_support::readFile(PELNARO_SAMPLE_DECK),
         core::TextEncoding::ShiftJis},
        {"learned cards, another font size, a title",
         deckBytes(
             {"英文法 #1: 基本", "1", "20", "q1", "a1", "e1", "q2", "a2", "", "q3", "a3", "e3"}),
         core::TextEncoding::Utf8},
        {"every card learned, the smallest font",
         deckBytes({"\x95\x5C", "0", "9", "\x83\x41", "a", "e"}), core::TextEncoding::ShiftJis},
        {"the largest font", deckBytes({"", "2", "28", "a", "b", "c", "d", "e", "f"}),
         core::TextEncoding::ShiftJis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core::LineList lines;
        testing_support::assignBytes(lines, c.bytes);
        const Document original = Document::fromLines(lines, {}, c.encoding);
        const std::string tsv = deck::exportTsv(original);
        const auto preview = imports::ImportPreview::parse(tsv);
        EXPECT_TRUE(preview.notes().empty());
        const Document imported = Document::fromImport(preview, preview.deckName());
        EXPECT_EQ(imported.encoding(), c.encoding);
        EXPECT_EQ(imported.text(imported.encoding()), c.bytes);
    }
}

// Another program's headers of the same names, with values this program would not write, leave
// the deck as an import of plain cards makes it.
TEST(RoundTrip, HeadersThatAreNoPlainCountOrFontSizeAreLeftAside) {
    const struct {
        std::string tsv;
        std::int32_t unlearned;
        std::int32_t fontSize;
    } cases[] = {
        {"#unlearned:1\n#font size:16\na\tb\nc\td\n", 1, 16},
        {"#Unlearned:5\n#font size:12pt\na\tb\nc\td\n", 2, 12},
        {"#unlearned:-1\n#font size:40\na\tb\nc\td\n", 2, 12},
        {"#unlearned: 1\n#font size:8\na\tb\nc\td\n", 2, 12},
        {"#tags:x\n#unlearned:0\na\tb\n", 0, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tsv);
        const Document imported = Document::fromImport(imports::ImportPreview::parse(c.tsv), "T");
        EXPECT_EQ(imported.unlearnedCount(), c.unlearned);
        EXPECT_EQ(imported.fontSize(), c.fontSize);
    }
}

} // namespace
