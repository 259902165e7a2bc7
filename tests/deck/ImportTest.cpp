#include "deck/Import.h"

#include <gtest/gtest.h>

namespace {

using deck::ImportError;
using deck::ImportNote;
using deck::ImportPreview;
using deck::Separator;

// The cards as "question|answer|explanation" lines.
std::string cards(const ImportPreview& preview) {
    std::string out;
    for (std::int32_t row = 0; row < preview.cardCount(); ++row) {
        out += preview.cellText({row, deck::Column::Question}) + "|" +
               preview.cellText({row, deck::Column::Answer}) + "|" +
               preview.cellText({row, deck::Column::Explanation}) + "\n";
    }
    return out;
}

std::string notes(const ImportPreview& preview) {
    std::string out;
    for (const ImportNote& note : preview.notes()) {
        out += std::to_string(note.line) +
               (note.kind == ImportNote::Kind::Skipped ? " skip " : " ") + note.message + "\n";
    }
    return out;
}

TEST(Import, ReadsSeparatedTextAsCards) {
    const struct {
        std::string name;
        std::string bytes;
        std::string cards;
        std::string notes;
    } cases[] = {
        {"tab, two and three columns", "a\tb\nc\td\te\n", "a|b|\nc|d|e\n", ""},
        {"comma, CR LF, no last line end", "a,b,c\r\nd,e", "a|b|c\nd|e|\n", ""},
        {"quoted separators and quotes", "\"a,1\",\"say \"\"hi\"\"\",\"\"\n", "a,1|say \"hi\"|\n",
         ""},
        {"quoted tab in tab text", "\"x\ty\"\tz\n", "x\ty|z|\n", ""},
        {"line breaks in quotes", "\"one\r\ntwo\",b\n\"3\n4\",c\n", "one two|b|\n3 4|c|\n",
         "1 セルの中の改行を空白にしました\n3 セルの中の改行を空白にしました\n"},
        {"stray CR", "a\rb\tc\nd\te\n", "a b|c|\nd|e|\n", "1 行の途中の CR を空白にしました\n"},
        {"CR-only file", "a\tb\rc\td\r", "a|b|\nc|d|\n", ""},
        {"ragged rows", "a\nb\tc\td\te\tf\ng\th\t\t\t\n\n", "b|c|d\ng|h|\n",
         "1 skip 列が 1 つしかありません（問題と解答の 2 列が要ります）\n"
         "2 5 列のうち 4 列目から後を捨てました\n4 skip 空の行です\n"},
        {"a row of many fields",
         "a\tb" +
             [] {
                 std::string more;
                 for (int field = 0; field < 98; ++field)
                     more += "\tx";
                 return more;
             }() +
             "\n",
         "a|b|x\n", "1 100 列のうち 4 列目から後を捨てました\n"},
        {"text after a closing quote", "\"a\"x\tb\n", "ax|b|\n",
         "1 閉じた引用符の後ろの文字をそのまま取り込みました\n"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF猫\tcat\n", "猫|cat|\n", ""},
        {"Shift-JIS", "\x94\x4C\t\x95\x5C\n", "猫|表|\n", ""},
        {"flashcard export",
         "#separator:tab\n#html:true\n#deck:動物\n#notetype column:1\n"
         "Basic\t<b>dog</b><br>犬\t&lt;inu&gt;&nbsp;&amp;&#x41;\n",
         "dog 犬|<inu> &A|\n", "5 HTML のタグと文字参照を文字にしました\n"},
        {"HTML found on its own", "<div>a</div><div>b</div>\tx &amp; y\nAT&T\ta < b > c\n",
         "a b|x & y|\nAT&T|a < b > c|\n", "1 HTML のタグと文字参照を文字にしました\n"},
        {"html:false keeps markup", "#html:false\n<b>a</b>\t&amp;\n", "<b>a</b>|&amp;|\n", ""},
        {"comma header", "#separator:comma\na\tb,c\n", "a\tb|c|\n", ""},
        {"a data line that looks like no header", "#1 rule\tanswer\n", "#1 rule|answer|\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportPreview preview = ImportPreview::parse(c.bytes);
        EXPECT_EQ(cards(preview), c.cards);
        EXPECT_EQ(notes(preview), c.notes);
    }
}

TEST(Import, KeepsTheSourcesEncodingAndItsDeckName) {
    const ImportPreview sjis = ImportPreview::parse("\x94\x4C\tneko\n");
    EXPECT_EQ(sjis.encoding(), core::TextEncoding::ShiftJis);
    EXPECT_EQ(sjis.lines().get(3), "\x94\x4C");
    const ImportPreview utf8 = ImportPreview::parse("#deck:動物\n猫\tneko\n");
    EXPECT_EQ(utf8.encoding(), core::TextEncoding::Utf8);
    EXPECT_EQ(utf8.deckName(), "動物");
    // A reference to a character Shift-JIS lacks stays as written in a Shift-JIS source.
    const ImportPreview kept = ImportPreview::parse("#html:true\n\x94\x4C\t&#x1F600;&#x2026;\n");
    EXPECT_EQ(kept.cellText({0, deck::Column::Answer}), "&#x1F600;…");
    EXPECT_EQ(ImportPreview::parse("a;b\tc\n", Separator::Comma).separator(), Separator::Comma);
    EXPECT_EQ(cards(ImportPreview::parse("a,b\tc\n", Separator::Comma)), "a|b\tc|\n");
}

TEST(Import, ASourceThatGivesNoDeckIsRefusedWithItsCause) {
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"", "ファイルが空です"},
        {"\xEF\xBB\xBF \r\n\n", "ファイルが空です"},
        {"\xFF\xFE"
         "a",
         "UTF-16 のファイルは読めません。UTF-8 か Shift-JIS で保存し直してください"},
        {std::string("a\tb\nc\0\x01\x02", 7),
         "テキストのファイルではありません（2 行目に NUL バイトがあります）"},
        {"a\tb\nc\t\"open\nd\te\n", "2 行目で始まる引用符 \" が閉じられていません"},
        {"#separator:semicolon\na;b\n",
         "区切り「semicolon」には対応していません（タブかカンマだけです）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            ImportPreview::parse(c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const ImportError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

} // namespace
