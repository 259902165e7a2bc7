#include "import/Import.h"

#include "core/SafeFile.h"
#include "deck/Check.h"
#include "deck/Document.h"
#include "deck/Find.h"
#include "import/CharacterLook.h"
#include "import/ImportEncoding.h"
#include "import/ImportSource.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

using deck::Document;
using imports::ImportError;
using imports::ImportNote;
using imports::ImportPreview;
using imports::Separator;

// The cards as "question|answer|explanation" lines.
std::string cards(const ImportPreview& preview) {
    std::string out;
    for (std::int32_t row = 0; row < preview.cardCount(); ++row) {
        out += preview.cellText(row, 0) + "|" + preview.cellText(row, 1) + "|" +
               preview.cellText(row, 2) + "\n";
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
        {"text after a closing quote", "\"a\"x,b\n", "ax|b|\n",
         "1 閉じた引用符の後ろの文字をそのまま取り込みました\n"},
        // Sentence collections: a tab-separated field is quoted only where it is quoted whole.
        {"sentences that open with a quote",
         "\"I'm home!\" he said.\t「ただいま！」と彼は言った。\n"
         "\"Wait,\" she said, \"where are you going?\t「待って、どこへ行くの？」\n"
         "He said \"no\".\t彼は「いいえ」と言った。\n"
         "\"Run!\"\t「走れ！」\n"
         "\"It's late\t遅いよ\n",
         "\"I'm home!\" he said.|「ただいま！」と彼は言った。|\n"
         "\"Wait,\" she said, \"where are you going?|「待って、どこへ行くの？」|\n"
         "He said \"no\".|彼は「いいえ」と言った。|\nRun!|「走れ！」|\n\"It's late|遅いよ|\n",
         "1 引用符で始まるセルを、引用符ごと文字として取り込みました\n"
         "2 引用符で始まるセルを、引用符ごと文字として取り込みました\n"
         "5 引用符で始まるセルを、引用符ごと文字として取り込みました\n"},
        {"a quote that would swallow a row", "\"Hello\tこんにちは\nBye\"\tさようなら\n",
         "\"Hello|こんにちは|\nBye\"|さようなら|\n",
         "1 引用符で始まるセルを、引用符ごと文字として取り込みました\n"},
        {"a cell of two lines in tab text", "\"one\ntwo\"\tx\n", "one two|x|\n",
         "1 セルの中の改行を空白にしました\n"},
        {"separator from the first data row", "\n# my words\ntags:animals\n犬,dog\n猫,cat\n",
         "犬|dog|\n猫|cat|\n",
         "1 skip 空の行です\n2 skip コメントかタグの行です（カードにしません）\n"
         "3 skip コメントかタグの行です（カードにしません）\n"},
        {"rows without a question", "a\tb\n\tx\n\t\t\n<b></b>\tx\nc\td\n", "a|b|\nc|d|\n",
         "2 skip 問題が空です\n3 skip 空の行です\n4 skip 問題が空です\n"},
        {"a spreadsheet's blank rows", "a,b\n,,\n,\nc,d\n", "a|b|\nc|d|\n",
         "2 skip 空の行です\n3 skip 空の行です\n"},
        {"header values with trailing separators", "#separator:Comma,,\n#html:false,,\na,<b>\n",
         "a|<b>|\n", ""},
        {"column names", "Front\tBack\n犬\tdog\n", "犬|dog|\n",
         "1 skip 見出しの行です（カードにしません）\n"},
        {"Japanese column names after a blank row", "\n問題,答え,解説\n犬,dog,動物\n",
         "犬|dog|動物\n", "1 skip 空の行です\n2 skip 見出しの行です（カードにしません）\n"},
        {"names from the columns line", "#columns:Kanji\tReading\nkanji\treading\n犬\tいぬ\n",
         "犬|いぬ|\n", "2 skip 見出しの行です（カードにしません）\n"},
        {"a card that only looks like names", "表\tomote\n裏\tura\n", "表|omote|\n裏|ura|\n", ""},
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
        {"comment lines between the rows", "a\tb\n# more words\nc\td\n", "a|b|\nc|d|\n",
         "2 skip コメントかタグの行です（カードにしません）\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportPreview preview = ImportPreview::parse(c.bytes);
        EXPECT_EQ(cards(preview), c.cards);
        EXPECT_EQ(notes(preview), c.notes);
        // What the import gives is a deck the program's own check passes.
        EXPECT_TRUE(deck::checkDocument(deck::Document::fromImport(preview, "T")).empty());
    }
}

TEST(Import, KeepsTheSourcesEncodingAndItsDeckName) {
    const ImportPreview sjis = ImportPreview::parse("\x94\x4C\tneko\n");
    EXPECT_EQ(sjis.encoding(), core::TextEncoding::ShiftJis);
    EXPECT_EQ(sjis.field(0, 0), "\x94\x4C");
    const ImportPreview utf8 = ImportPreview::parse("#deck:動物\n猫\tneko\n");
    EXPECT_EQ(utf8.encoding(), core::TextEncoding::Utf8);
    EXPECT_EQ(utf8.deckName(), "動物");
    EXPECT_EQ(ImportPreview::parse("#deck:Vocab,,\na,b\n").deckName(), "Vocab");
    // A reference to a character Shift-JIS lacks stays as written in a Shift-JIS source.
    const ImportPreview kept = ImportPreview::parse("#html:true\n\x94\x4C\t&#x1F600;&#x2026;\n");
    EXPECT_EQ(kept.cellText(0, 1), "&#x1F600;…");
    EXPECT_EQ(ImportPreview::parse("a;b\tc,d\n", {.separator = Separator::Comma}).separator(),
              Separator::Comma);
    EXPECT_EQ(cards(ImportPreview::parse("a,b\tc\n", {.separator = Separator::Comma})),
              "a|b\tc|\n");
}

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// The new deck holds the Shift-JIS bytes of a UTF-8 table, each line as the encoder writes it.
TEST(Import, ConvertsAUtf8TableToTheShiftJisDeckItBecomes) {
    const Document document =
        Document::fromImport(ImportPreview::parse("猫\tcat\tｶﾀｶﾅ\n波\u301C\t\tx\n"), "動物");
    EXPECT_EQ(document.encoding(), core::TextEncoding::ShiftJis);
    const std::vector<std::string> expected{"\x94\x4C",         "cat", "\xB6\xC0\xB6\xC5",
                                            "\x94\x67\x81\x60", "",    "x"};
    for (std::size_t cell = 0; cell < expected.size(); ++cell)
        EXPECT_EQ(document.lines().peek(static_cast<std::int32_t>(3 + cell)), expected[cell]);
    EXPECT_EQ(document.lines().peek(0), "\x93\xAE\x95\xA8");
    // The halves convert into parts of one buffer with room left between them; a find over the
    // deck's text still lands on the cells.
    EXPECT_EQ(
        deck::findCell(document, {0, deck::Column::Question}, "x", deck::FindDirection::Forward),
        (deck::Cell{1, deck::Column::Explanation}));
    EXPECT_EQ(deck::findCell(document, {1, deck::Column::Explanation}, "猫",
                             deck::FindDirection::Forward),
              (deck::Cell{0, deck::Column::Question}));
}

// The deck an import makes is Shift-JIS when that holds every character, as a new deck is,
// unless this program's export names the deck's own encoding.
TEST(Import, ChoosesTheEncodingOfTheNewDeck) {
    const struct {
        std::string bytes;
        core::TextEncoding deckEncoding;
        std::string summary;
    } cases[] = {
        {"猫\tcat\n", core::TextEncoding::ShiftJis,
         "どの文字も Shift-JIS で書けるので、Shift-JIS のデッキにします"},
        {"\x94\x4C\tneko\n", core::TextEncoding::ShiftJis,
         "どの文字も Shift-JIS で書けるので、Shift-JIS のデッキにします"},
        {"猫\tcat\n😀\tsmile\n", core::TextEncoding::Utf8,
         "「😀」が Shift-JIS で書けないので、UTF-8 のデッキにします"},
        {"\xEF\xBB\xBF#html:true\nsmile\t&#x1F600;\n", core::TextEncoding::Utf8,
         "「😀」が Shift-JIS で書けないので、UTF-8 のデッキにします"},
        {"#deck encoding:UTF-8\n猫\tcat\n", core::TextEncoding::Utf8,
         "書き出したときと同じ UTF-8 のデッキにします"},
        {"#deck encoding:Shift-JIS\n😀\tx\n", core::TextEncoding::Utf8,
         "「😀」が Shift-JIS で書けないので、UTF-8 のデッキにします"},
        // The wave dash as input methods type it: written as the same code as the tilde form.
        {"波\u301C線\twave dash\n", core::TextEncoding::ShiftJis,
         "どの文字も Shift-JIS で書けるので、Shift-JIS のデッキにします"},
        // Large sources are looked through on a second thread; the answer is the same.
        {repeated("猫\tcat\n", 100000) + "😀\tsmile\n", core::TextEncoding::Utf8,
         "「😀」が Shift-JIS で書けないので、UTF-8 のデッキにします"},
        {repeated("猫\tcat\n", 100000), core::TextEncoding::ShiftJis,
         "どの文字も Shift-JIS で書けるので、Shift-JIS のデッキにします"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 40));
        const ImportPreview preview = ImportPreview::parse(c.bytes);
        EXPECT_EQ(preview.deckEncoding(), c.deckEncoding);
        EXPECT_EQ(preview.deckEncodingSummary(), c.summary);
    }
}

// A large source's characters are looked at on a second thread while its rows are read on the
// guess that every byte decodes; whatever the guess, it reads as the same source made small.
TEST(Import, ALargeSourceReadsAsASmallOne) {
    const int paddingRows = (1 << 20) / 6 + 1;
    const std::string padding = repeated("z\tz\tz\n", paddingRows);
    const std::string sources[] = {
        "猫\tcat\ntea\tth\xE9\n",
        "caf\xE9\tcoffee\n",
        "#deck:猫caf\xE9\n猫\tcat\n",
        "\t\xE9\n猫\tcat\n",
        "#notetype column:1\nBasic\xE9\t猫\tcat\n",
        "\x96\xE2\x91\xE8\t\x89\xF0\x93\x9A\n\x94\x4C\tneko\n",
        "問題\t答え\n犬\tdog\n",
        "#html:true\nsmile\t&#x1F600;\n",
        "#html:true\n\x94\x4C\t&#x1F600;&#x2026;\n",
        "#deck:動物\n<b>犬</b>\tdog\n",
        std::string("a\tb\nc\0\td\n", 9),
        "a\tb\n\"open\tquote\n",
    };
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("pelnaro-import-" + std::to_string(::getpid()) + ".tsv");
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        std::optional<ImportPreview> small;
        std::string refusal;
        try {
            small = ImportPreview::parse(source);
        } catch (const ImportError& error) {
            refusal = error.what();
        }
        // Made large in memory, and read from a file, where the look follows the read.
        const std::string largeSource = source + padding;
        core::replaceFileContents(file, largeSource.data(), largeSource.size(),
                                  core::FlushToDisk::No);
        for (const bool fromFile : {false, true}) {
            SCOPED_TRACE(fromFile ? "from a file" : "in memory");
            try {
                const ImportPreview large =
                    fromFile ? imports::importSource(file) : ImportPreview::parse(largeSource);
                ASSERT_TRUE(small) << "refused small: " << refusal;
                EXPECT_EQ(large.cardCount(), small->cardCount() + paddingRows);
                for (std::int32_t row = 0; row < small->cardCount(); ++row) {
                    for (std::int32_t column = 0; column < 3; ++column)
                        EXPECT_EQ(large.cellText(row, column), small->cellText(row, column));
                }
                EXPECT_EQ(notes(large), notes(*small));
                EXPECT_EQ(large.encoding(), small->encoding());
                EXPECT_EQ(large.deckName(), small->deckName());
                EXPECT_EQ(large.firstRowIsHeader(), small->firstRowIsHeader());
                EXPECT_EQ(large.deckEncodingSummary(), small->deckEncodingSummary());
            } catch (const ImportError& error) {
                EXPECT_FALSE(small) << "refused large: " << error.what();
                EXPECT_EQ(std::string(error.what()), refusal);
            }
        }
    }
    std::filesystem::remove(file);
}

TEST(Import, TheFirstRowIsColumnNamesWhenTheUserSaysSo) {
    const std::string bytes = "Front\tBack\na\tb\n";
    const ImportPreview detected = ImportPreview::parse(bytes);
    EXPECT_TRUE(detected.firstRowIsHeader());
    const ImportPreview kept = detected.parsedAgain({.headerRow = imports::HeaderRow::No});
    EXPECT_FALSE(kept.firstRowIsHeader());
    EXPECT_EQ(cards(kept), "Front|Back|\na|b|\n");
    EXPECT_EQ(cards(ImportPreview::parse("x\ty\na\tb\n", {.headerRow = imports::HeaderRow::Yes})),
              "a|b|\n");
}

// The import's own scan of a table's characters agrees with the codec the deck check and a save
// use, wherever a character falls against the blocks the scan reads.
TEST(Import, ScansCharactersAsTheCodecReadsThem) {
    const std::string pieces[] = {"猫", "ｱ",        "①",    "～",       "¥",        "😀",
                                  "é",  "\x94\x4C", "\xE9", "\xE3\x81", "\x81\xAD", "\xED\xA0\x80"};
    for (std::size_t before = 0; before < 70; ++before) {
        for (const std::string& piece : pieces) {
            const std::string text = std::string(before, 'a') + piece + "猫" + piece;
            SCOPED_TRACE(std::to_string(before) + " " + piece);
            EXPECT_EQ(imports::decodesCleanly(text, core::TextEncoding::Utf8),
                      core::isValidUtf8(text));
            EXPECT_EQ(imports::decodesCleanly(text, core::TextEncoding::ShiftJis),
                      core::decodeToUtf8(text, core::TextEncoding::ShiftJis).find("\xEF\xBF\xBD") ==
                          std::string::npos);
            if (core::isValidUtf8(text)) {
                EXPECT_EQ(imports::firstNotInShiftJis(text),
                          core::encodeFromUtf8(text, core::TextEncoding::ShiftJis).unencodable);
            }
        }
    }
}

// Looked at in pieces cut at line ends, by however many threads, a text reads as it does whole.
TEST(Import, ATextLookedAtInPiecesReadsAsAWhole) {
    const std::string pieces[] = {"猫", "ｱ", "😀", "é", "\x94\x4C", "\xE9", "\xE3\x81", "\x81\xAD"};
    const std::string marks[] = {"", "\xEF\xBB\xBF"};
    for (const std::string& mark : marks) {
        for (const std::string& first : pieces) {
            for (const std::string& second : pieces) {
                const std::string bytes =
                    mark + "ab\n" + first + "\ncd" + second + "\n猫\n" + first;
                const std::string_view text = std::string_view(bytes).substr(mark.size());
                const imports::SourceCharacters whole =
                    imports::scanCharacters(text, !mark.empty(), true);
                for (std::size_t pieceSize = 1; pieceSize <= bytes.size(); ++pieceSize) {
                    SCOPED_TRACE(bytes + " by " + std::to_string(pieceSize));
                    std::shared_ptr<char[]> copy(new char[bytes.size()]);
                    std::copy(bytes.begin(), bytes.end(), copy.get());
                    imports::CharacterLook look(copy, bytes.size(), pieceSize);
                    look.makeAvailable(bytes.size());
                    const imports::SourceCharacters inPieces = look.finish();
                    const auto at = [&](std::string_view found) {
                        return found.empty()
                                   ? std::string_view::npos
                                   : static_cast<std::size_t>(found.data() - look.text().data());
                    };
                    EXPECT_EQ(inPieces.encoding, whole.encoding);
                    EXPECT_EQ(inPieces.firstUndecodable, whole.firstUndecodable);
                    EXPECT_EQ(inPieces.firstNotInShiftJis, whole.firstNotInShiftJis);
                    EXPECT_EQ(at(inPieces.firstNotInShiftJis),
                              whole.firstNotInShiftJis.empty()
                                  ? std::string_view::npos
                                  : static_cast<std::size_t>(whole.firstNotInShiftJis.data() -
                                                             text.data()));
                }
            }
        }
    }
}

constexpr const char* kOnlyColumnNames =
    "1 行目を列の名前（見出し）として飛ばしたので、カードにする行がありません。その行もカードにする"
    "なら、見出しなしとして取り込んでください（pelnaro-deck では --no-header）";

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
        {"a,b\nc,\"open\nd,e\n", "2 行目で始まる引用符 \" が閉じられていません"},
        {"Front\tBack\n\n", kOnlyColumnNames},
        // Comments and a tags line around the one row do not make it a table of one column.
        {"#foo\nfront,back\n#bar\n", kOnlyColumnNames},
        {"tags:vocabulary\nFront\tBack\n", kOnlyColumnNames},
        {"#deck:x\n", "カードにする行がありません"},
        {"apple\nbanana\n", "どの行も列が 1 つしかありません（問題と解答の 2 列が要ります）"},
        {"word;meaning\ndog;犬\n",
         "セミコロン（;）区切りの表は読めません。タブかカンマ区切りで保存し直してください"},
        {"\tx\n\t\t\n", "問題の書かれた行がありません（どの行も 1 列目が空です）"},
        {"caf\xE9\tcoffee\n", "1 行目の 1 列目に、Shift-JIS として読めないバイトがあります（UTF-8 "
                              "か Shift-JIS で保存し直してください）"},
        {"猫\tcat\ntea\tth\xE9\n", "2 行目の 2 列目に、UTF-8 として読めないバイトがあります（UTF-8 "
                                   "か Shift-JIS で保存し直してください）"},
        {"#deck:猫caf\xE9\n猫\tcat\n", "#deck: の値に、UTF-8 として読めないバイトがあります（UTF-8 "
                                       "か Shift-JIS で保存し直してください）"},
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
