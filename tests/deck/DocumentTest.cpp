#include "deck/Document.h"

#include "DeckText.h"
#include "TemporaryFolder.h"
#include "core/Errors.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using deck::Column;
using deck::Document;
using deck_testing::deckBytes;
using testing_support::readFile;
using testing_support::TemporaryFolder;

// Shift-JIS: 表示 (0x5C as second byte), ソフト, 答え.
const std::string kShiftJisDeck =
    deckBytes({"\x95\x5C\x8E\xA6", "2", "14", "\x83\x5C\x83\x74\x83\x67", "soft", "", "Q2", "A2",
               "E2", "Q3", "A3", "E3"});

TEST(Document, ANewDeckIsEmptyShiftJisWithATitleAndFontSize12) {
    const Document document;
    EXPECT_EQ(document.cardCount(), 0);
    EXPECT_EQ(document.unlearnedCount(), 0);
    EXPECT_EQ(document.encoding(), core::TextEncoding::ShiftJis);
    EXPECT_EQ(document.title(), "新しいデッキ");
    EXPECT_EQ(document.fontSize(), 12);
    EXPECT_TRUE(document.path().empty());
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.text(core::TextEncoding::ShiftJis),
              deckBytes({"\x90\x56\x82\xB5\x82\xA2\x83\x66\x83\x62\x83\x4C", "0", "12"}));
}

TEST(Document, OpensADeckAndDecodesOnlyForTheScreen) {
    TemporaryFolder folder;
    const auto path = testing_support::writeFile(folder / "deck.dat", kShiftJisDeck);
    const Document document = Document::open(path);
    EXPECT_EQ(document.path(), path);
    EXPECT_EQ(document.encoding(), core::TextEncoding::ShiftJis);
    EXPECT_EQ(document.cardCount(), 3);
    EXPECT_EQ(document.unlearnedCount(), 2);
    EXPECT_EQ(document.fontSize(), 14);
    EXPECT_EQ(document.title(), "表示");
    EXPECT_EQ(document.cellText({0, Column::Question}), "ソフト");
    EXPECT_EQ(document.cellText({2, Column::Explanation}), "E3");
    EXPECT_THROW(document.cellText({3, Column::Question}), core::EStringListError);
    EXPECT_EQ(document.text(core::TextEncoding::ShiftJis), kShiftJisDeck);

    EXPECT_THROW(Document::open(folder / "missing.dat"), core::EFOpenError);
}

TEST(Document, ADeckCutShortIsFilledUpAndItsCountLineKeptByTheDocument) {
    const struct {
        std::string bytes;
        std::string saved;
        std::int32_t cards;
    } cases[] = {
        {"", deckBytes({"", "0", ""}), 0},
        {"T\r\n", deckBytes({"T", "0", ""}), 0},
        {deckBytes({"T", "9", "12", "Q", "A"}), deckBytes({"T", "1", "12", "Q", "A", ""}), 1},
        {deckBytes({"T", "x", "12", "Q", "A", "E"}), deckBytes({"T", "0", "12", "Q", "A", "E"}), 1},
        {deckBytes({"T", "-4", "12", "Q", "A", "E"}), deckBytes({"T", "0", "12", "Q", "A", "E"}),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        core::LineList lines;
        lines.assign(c.bytes);
        const Document document = Document::fromLines(lines, "x.dat", core::TextEncoding::ShiftJis);
        EXPECT_EQ(document.cardCount(), c.cards);
        EXPECT_EQ(document.text(core::TextEncoding::ShiftJis), c.saved);
        EXPECT_FALSE(document.isModified());
    }
}

TEST(Document, SavingWritesUntouchedCardsByteForByteAndMarksTheDeckClean) {
    TemporaryFolder folder;
    // Lines as the file holds them, LF and lone CR included, and a byte that decodes to nothing.
    const std::string bytes = "T\n3\r12\r\nQ1\xFF\r\nA1\r\nE1\r\nQ2\r\nA2\r\nE2\r\nQ3\r\nA3\r\nE3";
    const auto path = testing_support::writeFile(folder / "deck.dat", bytes);
    Document document = Document::open(path);
    document.setCell({1, Column::Answer}, "答え");
    EXPECT_TRUE(document.isModified());
    const auto copy = (folder / "copy.dat");
    document.save(copy, core::TextEncoding::ShiftJis);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.path(), copy);
    EXPECT_EQ(readFile(copy), deckBytes({"T", "3", "12", "Q1\xFF", "A1", "E1", "Q2",
                                         "\x93\x9A\x82\xA6", "E2", "Q3", "A3", "E3"}));
    EXPECT_EQ(readFile(path), bytes);
    document.undo();
    EXPECT_TRUE(document.isModified());
    document.redo();
    EXPECT_FALSE(document.isModified());
}

TEST(Document, AnUnencodableCharacterIsListedAndNothingIsWrittenUntilTheDeckIsSavedAsUtf8) {
    TemporaryFolder folder;
    const auto path = testing_support::writeFile(folder / "deck.dat", kShiftJisDeck);
    Document document = Document::open(path);
    document.setCell({2, Column::Answer}, "smile 😀");
    document.setTitle("표 title");
    EXPECT_EQ(document.cellText({2, Column::Answer}), "smile 😀");

    const auto unheld = document.unencodable(core::TextEncoding::ShiftJis);
    ASSERT_EQ(unheld.size(), 2u);
    EXPECT_FALSE(unheld[0].cell.has_value());
    EXPECT_EQ(unheld[0].character, "표");
    EXPECT_EQ(unheld[1].cell, (deck::Cell{2, Column::Answer}));
    EXPECT_EQ(unheld[1].character, "😀");
    try {
        document.save(path, core::TextEncoding::ShiftJis);
        FAIL() << "saved";
    } catch (const deck::EncodingError& error) {
        EXPECT_STREQ(error.what(), "「표」(タイトル) は Shift-JIS で書けません");
    }
    EXPECT_EQ(readFile(path), kShiftJisDeck);
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.encoding(), core::TextEncoding::ShiftJis);

    EXPECT_TRUE(document.unencodable(core::TextEncoding::Utf8).empty());
    document.save(path, core::TextEncoding::Utf8);
    EXPECT_EQ(document.encoding(), core::TextEncoding::Utf8);
    EXPECT_EQ(readFile(path), deckBytes({"표 title", "2", "14", "ソフト", "soft", "", "Q2", "A2",
                                         "E2", "Q3", "smile 😀", "E3"}));
    const Document reopened = Document::open(path);
    EXPECT_EQ(reopened.encoding(), core::TextEncoding::Utf8);
    EXPECT_EQ(reopened.cellText({0, Column::Question}), "ソフト");
}

TEST(Document, AShiftJisByteThatDoesNotDecodeIsNotLostToAConversion) {
    core::LineList lines;
    lines.assign(deckBytes({"T", "1", "12", "Q\xFF", "A", "E"}));
    const Document document = Document::fromLines(lines, {}, core::TextEncoding::ShiftJis);
    const auto unheld = document.unencodable(core::TextEncoding::Utf8);
    ASSERT_EQ(unheld.size(), 1u);
    EXPECT_EQ(unheld[0].character, "\uFFFD");
    EXPECT_THROW(document.text(core::TextEncoding::Utf8), deck::EncodingError);
}

TEST(Document, AFailedSaveLeavesTheFileAndTheDocumentAsTheyWere) {
    TemporaryFolder folder;
    const auto path = testing_support::writeFile(folder / "deck.dat", kShiftJisDeck);
    Document document = Document::open(path);
    document.setCell({0, Column::Answer}, "changed");
    // A folder that is a file cannot hold a new file, not even for root.
    const auto unwritable = path / "copy.dat";
    EXPECT_THROW(document.save(unwritable, core::TextEncoding::ShiftJis), core::EFCreateError);
    EXPECT_THROW(document.save(unwritable, core::TextEncoding::Utf8), core::EFCreateError);
    if (::geteuid() != 0) {
        ::chmod(folder.path().c_str(), 0500);
        EXPECT_THROW(document.save(path, core::TextEncoding::Utf8), core::EFCreateError);
        ::chmod(folder.path().c_str(), 0700);
    }
    EXPECT_EQ(readFile(path), kShiftJisDeck);
    EXPECT_EQ(testing_support::folderEntries(folder.path()), std::vector<std::string>{"deck.dat"});
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.path(), path);
    EXPECT_EQ(document.encoding(), core::TextEncoding::ShiftJis);
}

} // namespace
