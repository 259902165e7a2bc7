#include "DeckText.h"
#include "LineListBytes.h"
#include "TemporaryFolder.h"
#include "core/Errors.h"
#include "deck/Document.h"
#include "import/Import.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using deck::Column;
using deck::Document;
using deck_testing::deckBytes;
using deck_testing::questions;

// Five cards, a b c unlearned, d e learned.
Document fiveCards() {
    core::LineList lines;
    testing_support::assignBytes(lines, deckBytes({"T", "3", "12", "a", "1", "", "b", "2", "", "c",
                                                   "3", "", "d", "4", "", "e", "5", ""}));
    return Document::fromLines(std::move(lines), "five.dat", core::TextEncoding::ShiftJis);
}

TEST(Edit, EachEditIsUndoneAndRedoneWholeWithItsDescription) {
    const struct {
        std::string name;
        std::function<void(Document&)> edit;
        std::string after;
        std::string description;
    } cases[] = {
        {"add", [](Document& d) { EXPECT_EQ(d.addCard(), 3); }, "abc|de", "カードの追加"},
        {"insert unlearned", [](Document& d) { d.insertCard(1); }, "abc|de", "カードの挿入"},
        {"insert learned", [](Document& d) { d.insertCard(3); }, "abc|de", "カードの挿入"},
        {"insert at end", [](Document& d) { d.insertCard(5); }, "abc|de", "カードの挿入"},
        {"delete across",
         [](Document& d) {
             d.deleteRows({4, 0, 2, 0});
         },
         "b|d", "カード3枚の削除"},
        {"delete one", [](Document& d) { d.deleteRows({3}); }, "abc|e", "カードの削除"},
        {"delete a run",
         [](Document& d) {
             d.deleteRows({2, 1});
         },
         "a|de", "カード2枚の削除"},
        {"up", [](Document& d) { EXPECT_EQ(d.moveRowUp(2), 1); }, "acb|de", "上へ移動"},
        {"down", [](Document& d) { EXPECT_EQ(d.moveRowDown(3), 4); }, "abc|ed", "下へ移動"},
        {"down across", [](Document& d) { EXPECT_EQ(d.moveRowDown(2), 2); }, "ab|cde",
         "記憶完了へ移動"},
        {"up across", [](Document& d) { EXPECT_EQ(d.moveRowUp(3), 3); }, "abcd|e", "未修へ移動"},
        {"to learned",
         [](Document& d) {
             d.moveToLearned({2, 0, 4});
         },
         "b|deac", "記憶完了へ移動"},
        {"run to learned",
         [](Document& d) {
             d.moveToLearned({1, 0, 4});
         },
         "c|deab", "記憶完了へ移動"},
        {"run to unlearned",
         [](Document& d) {
             d.moveToUnlearned({3, 4, 2});
         },
         "abcde|", "未修へ移動"},
        {"to unlearned",
         [](Document& d) {
             d.moveToUnlearned({4, 1});
         },
         "abce|d", "未修へ移動"},
        {"cell",
         [](Document& d) {
             d.setCell({1, Column::Question}, "B");
         },
         "aBc|de", "問題の編集"},
        {"title", [](Document& d) { d.setTitle("新"); }, "abc|de", "タイトルの変更"},
        {"font", [](Document& d) { d.setFontSize(28); }, "abc|de", "文字サイズの変更"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document document = fiveCards();
        const std::string before = document.text(core::TextEncoding::ShiftJis);
        c.edit(document);
        EXPECT_EQ(questions(document), c.after);
        EXPECT_TRUE(document.isModified());
        EXPECT_EQ(document.undoText(), c.description);
        const std::string after = document.text(core::TextEncoding::ShiftJis);
        // The count line always says where the boundary is.
        core::LineList saved;
        testing_support::assignBytes(saved, after);
        EXPECT_EQ(saved.get(1), std::to_string(document.unlearnedCount()));

        document.undo();
        EXPECT_EQ(document.text(core::TextEncoding::ShiftJis), before);
        EXPECT_FALSE(document.isModified());
        EXPECT_FALSE(document.canUndo());
        EXPECT_EQ(document.redoText(), c.description);
        document.redo();
        EXPECT_EQ(document.text(core::TextEncoding::ShiftJis), after);
        EXPECT_FALSE(document.canRedo());
    }
}

TEST(Edit, MovesThatGoNowhereAndRowsOutsideTheDeckRecordNothing) {
    Document document = fiveCards();
    EXPECT_EQ(document.moveRowUp(0), 0);
    EXPECT_EQ(document.moveRowDown(4), 4);
    document.moveToLearned({3, 4});
    document.moveToUnlearned({0, 1});
    document.deleteRows({});
    EXPECT_FALSE(document.canUndo());
    EXPECT_THROW(document.setCell({5, Column::Answer}, "x"), core::EStringListError);
    EXPECT_THROW(document.deleteRows({1, 5}), core::EStringListError);
    EXPECT_THROW(document.insertCard(6), core::EStringListError);
    EXPECT_THROW(document.setFontSize(8), std::out_of_range);
    EXPECT_THROW(document.setFontSize(29), std::out_of_range);
    EXPECT_EQ(questions(document), "abc|de");
    EXPECT_FALSE(document.isModified());
}

TEST(Edit, ALineBreakTypedOrPastedBecomesASpaceAndTheEditSaysSo) {
    Document document = fiveCards();
    EXPECT_FALSE(document.setCell({0, Column::Answer}, "one line").lineBreaksReplaced);
    EXPECT_TRUE(document.setCell({0, Column::Answer}, "a\r\nb\rc\nd").lineBreaksReplaced);
    EXPECT_EQ(document.cellText({0, Column::Answer}), "a b c d");
    EXPECT_TRUE(document.setTitle("x\ny").lineBreaksReplaced);
    EXPECT_EQ(document.title(), "x y");
}

TEST(Edit, ANewEditAfterUndoDropsTheRedoAndTheSavedPointIfItWasThere) {
    Document document = fiveCards();
    document.setCell({0, Column::Question}, "x");
    document.undo();
    document.setCell({0, Column::Question}, "y");
    EXPECT_FALSE(document.canRedo());
    EXPECT_TRUE(document.isModified());
    document.undo();
    EXPECT_FALSE(document.isModified());

    // Saved after the first edit; undone and replaced by another, that state cannot come back.
    Document saved = fiveCards();
    saved.setCell({0, Column::Question}, "x");
    saved.save(::testing::TempDir() + "deck_edit_test.dat", core::TextEncoding::ShiftJis);
    saved.undo();
    saved.setCell({0, Column::Question}, "y");
    saved.undo();
    EXPECT_TRUE(saved.isModified());
}

TEST(Edit, ImportedCardsJoinTheUnlearnedRowsAsOneEditInTheDecksEncoding) {
    Document document = fiveCards();
    const auto preview = imports::ImportPreview::parse("猫\tcat\n犬\tdog\t動物\n");
    ASSERT_EQ(preview.encoding(), core::TextEncoding::Utf8);
    document.appendCards(preview);
    EXPECT_EQ(questions(document), "abc猫犬|de");
    EXPECT_EQ(document.cellText({4, Column::Explanation}), "動物");
    EXPECT_EQ(document.lines().get(3 + 3 * 3), "\x94\x4C"); // held in Shift-JIS
    EXPECT_EQ(document.undoText(), "カード2枚の取り込み");
    document.undo();
    EXPECT_EQ(questions(document), "abc|de");
}

} // namespace

namespace {

TEST(Edit, ClicksOnTheFontSizeAreOneStepUntilASave) {
    testing_support::TemporaryFolder folder;
    Document document = fiveCards();
    document.setFontSize(13);
    document.setFontSize(14);
    document.setFontSize(15);
    EXPECT_EQ(document.fontSize(), 15);
    document.undo();
    EXPECT_EQ(document.fontSize(), 12);
    EXPECT_FALSE(document.canUndo());
    EXPECT_FALSE(document.isModified());

    // Clicked back to where the run started: nothing is left to undo.
    document.setFontSize(13);
    document.setFontSize(12);
    EXPECT_FALSE(document.canUndo());
    EXPECT_FALSE(document.isModified());

    // A save ends the run: the next click is a step of its own.
    document.setFontSize(20);
    document.save(folder / "deck.dat", core::TextEncoding::ShiftJis);
    document.setFontSize(21);
    document.undo();
    EXPECT_EQ(document.fontSize(), 20);
    EXPECT_FALSE(document.isModified());
}

} // namespace
