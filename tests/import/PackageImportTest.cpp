#include "PackageWriter.h"
#include "TemporaryFolder.h"
#include "import/ImportSource.h"
#include "import/NoteTable.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace pw = package_writer;
using imports::FieldChoice;
using imports::ImportError;
using imports::ImportNote;
using imports::ImportPreview;

core::FileBytes fileBytes(const std::string& bytes) {
    std::shared_ptr<char[]> copy(new char[std::max<std::size_t>(bytes.size(), 1)]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return {std::move(copy), bytes.size()};
}

ImportPreview importBytes(const std::string& bytes, FieldChoice fields = {}) {
    return imports::importSource(fileBytes(bytes), {}, fields);
}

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

std::string refusal(const std::string& bytes) {
    try {
        importBytes(bytes);
    } catch (const ImportError& error) {
        return error.what();
    }
    return "(imported)";
}

// Real packages and a database written by the programs themselves, kept outside the project.
TEST(PackageImport, ReadsPeerDecks) {
    const std::filesystem::path folder = PELNARO_PEER_DECKS;
    if (!std::filesystem::exists(folder / "update1.apkg"))
        GTEST_SKIP() << "no peer decks at " << folder;
    const struct {
        const char* file;
        std::string cards;
        std::string notes;
        // Cards only in the catch-all deck give no name; the file's name stands in.
        std::string deckName;
    } cases[] = {
        {"update1.apkg", "hello|world|\n", "", ""},
        {"update2.apkg", "goodbye|world|\n", "", ""},
        {"diffmodels2-1.apkg", "front|back|\n", "", ""},
        {"diffmodeltemplates-1.apkg", "question?|answer!|\n", "", "testdeck"},
        {"mnemo.db",
         "front|back|\nfront-double|back-double|\nback-double|front-double|\n"
         "expression|pronunciation meaning notes|\nmeaning|expression pronunciation notes|\n"
         "front-tag|back-tag|\nnew||\n",
         "4 フィールドの中の改行を空白にしました\n5 フィールドの中の改行を空白にしました\n", ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.file);
        const ImportPreview preview =
            imports::importSource(core::readWholeFile(folder / each.file));
        EXPECT_EQ(cards(preview), each.cards);
        EXPECT_EQ(notes(preview), each.notes);
        EXPECT_EQ(preview.deckName(), each.deckName);
    }
}

TEST(PackageImport, RefusesAPeerPackageWhoseOnlyNoteIsASound) {
    const std::filesystem::path file = std::filesystem::path(PELNARO_PEER_DECKS) / "media.apkg";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "no peer decks";
    EXPECT_THROW(
        {
            try {
                imports::importSource(core::readWholeFile(file));
            } catch (const ImportError& error) {
                EXPECT_STREQ(error.what(),
                             "カードにできるノートがありません（問題が画像か音声だけで"
                             "す（画像と音声は取り込みません））");
                throw;
            }
        },
        ImportError);
}

const std::vector<pw::Note> kMixedNotes{
    {pw::kBasic, "<b>dog</b> &amp; cat\x1f犬<br>と猫"},
    {pw::kCloze, "{{c1::Tokyo}} is the capital\x1f"},
    {pw::kBasic, "<img src=\"a.png\">\x1fpicture"},
    {pw::kBasic, "line1\nline2\x1f[sound:x.mp3]answer\x1f"},
    {pw::kBasic, "\xff\xfe\x1f"
                 "bad"},
    {pw::kBasic, std::string("nul\0byte\x1f"
                             "b",
                             10)},
    {pw::kBasic, "\x1fno question"},
    {pw::kBasic, "plain\x1f"
                 "as it stands"},
};

class PackageLayouts : public testing::TestWithParam<pw::Layout> {};

TEST_P(PackageLayouts, GiveTheSameCardsAndReports) {
    const ImportPreview preview =
        importBytes(pw::package(GetParam(), pw::basicTypes(), kMixedNotes));
    EXPECT_EQ(cards(preview), "dog & cat|犬 と猫|\nline1 line2|answer|\nplain|as it stands|\n");
    EXPECT_EQ(notes(preview), "2 skip 穴埋め（クローズ）のノートは取り込みません\n"
                              "3 skip 問題が画像か音声だけです（画像と音声は取り込みません）\n"
                              "4 画像と音声は取り込みません\n"
                              "4 フィールドの中の改行を空白にしました\n"
                              "5 skip 読めないバイト（UTF-8 でないバイトか NUL）があります\n"
                              "6 skip 読めないバイト（UTF-8 でないバイトか NUL）があります\n"
                              "7 skip 問題が空です\n");
    EXPECT_EQ(preview.noteSource(), "Anki パッケージ");
    EXPECT_EQ(preview.fieldNames(), (std::vector<std::string>{"Front", "Back"}));
    EXPECT_EQ(preview.encoding(), core::TextEncoding::Utf8);
    EXPECT_EQ(preview.deckName(), pw::kDeckName);
}

INSTANTIATE_TEST_SUITE_P(Import, PackageLayouts,
                         testing::Values(pw::Layout::Anki2, pw::Layout::Anki21,
                                         pw::Layout::Anki21b));

// A package's deck name becomes a title line: one line of UTF-8, never longer than a title.
TEST(PackageImport, MakesTheDeckNameOneShortLine) {
    const struct {
        std::string stored;
        std::string name;
    } cases[] = {
        {"Words\x1fVerbs", "Words::Verbs"},
        {"two\nlines\tand\ra tab", "two lines and a tab"},
        {"\xff\xfe not UTF-8", ""},
        {std::string(300, 'a'), std::string(imports::NoteTable::kLongestDeckName, 'a')},
        {std::string(199, 'a') + "猫", std::string(199, 'a')},
    };
    for (const auto& each : cases) {
        imports::NoteTable table("Anki パッケージ");
        table.setDeckName(each.stored);
        EXPECT_EQ(table.deckName(), each.name) << each.stored.substr(0, 20);
    }
}

TEST(PackageImport, TakesTheChosenFieldsAndChoosesAgain) {
    const std::vector<pw::NoteType> types{{7, "Vocab", {"English", "日本語", "例文", "品詞"}}};
    const std::vector<pw::Note> vocab{{7, "cat\x1f猫\x1fThe cat sleeps.\x1fnoun"},
                                      {7, "run\x1f走る\x1f\x1fverb"}};
    ImportPreview preview =
        importBytes(pw::package(pw::Layout::Anki21b, types, vocab), {1, 0, FieldChoice::kNoField});
    EXPECT_EQ(cards(preview), "猫|cat|\n走る|run|\n");
    EXPECT_EQ(preview.fieldNames(),
              (std::vector<std::string>{"English", "日本語", "例文", "品詞"}));
    preview.chooseFields({0, 1, 3});
    EXPECT_EQ(cards(preview), "cat|猫|noun\nrun|走る|verb\n");
    EXPECT_EQ((preview.fieldChoice()), (FieldChoice{0, 1, 3}));
    preview.chooseFields({2, 0, 1});
    EXPECT_EQ(cards(preview), "The cat sleeps.|cat|猫\n");
    EXPECT_EQ(notes(preview), "2 skip 問題が空です\n");
}

TEST(PackageImport, ReadsBareDatabasesAndStillTakesText) {
    EXPECT_EQ(cards(importBytes(pw::collection(pw::Schema::Tables, pw::basicTypes(),
                                               {{pw::kBasic, "a\x1f"
                                                             "b"}}))),
              "a|b|\n");
    const ImportPreview mnemosyne = importBytes(
        pw::database("CREATE TABLE facts (_id integer primary key, id text);"
                     "CREATE TABLE cards (_id integer primary key, question text, answer text);"
                     "INSERT INTO cards VALUES (2, 'dog', '犬'), (1, '<b>cat</b>', '猫<br>ねこ')"));
    EXPECT_EQ(cards(mnemosyne), "cat|猫 ねこ|\ndog|犬|\n");
    EXPECT_EQ(mnemosyne.fieldNames(), (std::vector<std::string>{"question", "answer"}));
    EXPECT_EQ(cards(importBytes("a\tb\n")), "a|b|\n");
}

TEST(PackageImport, LeavesOutANoteTooLargeForACard) {
    const std::string huge(3 << 20, 'x');
    const ImportPreview preview = importBytes(pw::package(pw::Layout::Anki2, pw::basicTypes(),
                                                          {{pw::kBasic, huge + "\x1f"
                                                                               "b"},
                                                           {pw::kBasic, "a\x1f"
                                                                        "b"}}));
    EXPECT_EQ(cards(preview), "a|b|\n");
    EXPECT_EQ(notes(preview), "1 skip ノートが大きすぎます（3 MB）\n");
}

std::string withMeta(std::uint8_t version, pw::Entries entries) {
    entries.insert(entries.begin(), {"meta", std::string{'\x08', static_cast<char>(version)}});
    return pw::zip(entries);
}

TEST(PackageImport, RefusesHostilePackagesWithAMessage) {
    const std::string collection = pw::collection(pw::Schema::Json, pw::basicTypes(),
                                                  {{pw::kBasic, "a\x1f"
                                                                "b"}});
    std::string corrupt = collection;
    std::fill(corrupt.begin() + 100, corrupt.end(), '\xff');
    const std::string zeros(20 << 20, '\0');
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"zip bomb", pw::zip({{"collection.anki2", zeros}}),
         "「collection.anki2」が大きすぎます（展開すると大きくなりすぎる zip は読みません）"},
        {"zstd bomb", withMeta(3, {{"collection.anki21b", pw::zstd(zeros)}}),
         "「collection.anki21b」が大きすぎます（展開すると大きくなりすぎるデータは読みません）"},
        {"cut zstd", withMeta(3, {{"collection.anki21b", pw::zstd(collection).substr(0, 50)}}),
         "「collection.anki21b」が途中で切れています"},
        {"path traversal", pw::zip({{"../collection.anki2", collection}}),
         "Anki のパッケージではありません（コレクションが入っていません）"},
        {"no database", pw::zip({{"collection.anki2", "just some text"}}),
         "データベースのファイルではありません"},
        {"broken database", pw::zip({{"collection.anki2", corrupt}}),
         "データベースが壊れているか、データベースではありません"},
        {"broken zip", "PK\x03\x04 and then nothing",
         "zip のファイルとして読めません（壊れているか、zip ではありません）"},
        {"current format without its collection", withMeta(3, {{"collection.anki2", collection}}),
         "パッケージに「collection.anki21b」がありません"},
        {"newer format", withMeta(4, {{"collection.anki21b", pw::zstd(collection)}}),
         "このパッケージは新しい形式で書かれていて読めません（形式 4）"},
        {"no notes", pw::zip({{"collection.anki2", pw::collection(pw::Schema::Json, {}, {})}}),
         "Anki パッケージにノートが 1 つもありません"},
        {"notes as an endless view",
         pw::zip(
             {{"collection.anki2",
               pw::database("CREATE TABLE col (models text);"
                            "CREATE VIEW notes AS WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL "
                            "SELECT x + 1 FROM r) SELECT x AS id, 1 AS mid, 'a' AS flds FROM r")}}),
         "パッケージの中のデータベースが Anki のコレクションではありません"},
        {"notes as a virtual table",
         pw::zip({{"collection.anki2",
                   pw::database("CREATE TABLE col (models text);"
                                "CREATE VIRTUAL TABLE notes USING fts5(mid, flds)")}}),
         "パッケージの中のデータベースが Anki のコレクションではありません"},
        // A value computed at each read (one of 200 MB a row kept a read busy for minutes; the
        // column is refused before any row is read, whatever it computes).
        {"generated column",
         pw::database("CREATE TABLE col (models text); INSERT INTO col VALUES ('{}');"
                      "CREATE TABLE notes (id integer primary key, mid integer, flds text "
                      "GENERATED ALWAYS AS (printf('%.*c', 1000, 'x')) VIRTUAL);"
                      "INSERT INTO notes (id, mid) VALUES (1, 1), (2, 1)"),
         "データベースの表「notes」の列「flds」は、ファイルにない値を読むたびに計算する列（生成列か"
         "隠れた列）です。フラッシュカードのプログラムが書くデータベースにはないので読みません"},
        {"malformed JSON",
         pw::database("CREATE TABLE col (models text); INSERT INTO col VALUES ('{\"1\": [');"
                      "CREATE TABLE notes (id integer primary key, mid integer, flds text)"),
         "データベースの中の JSON（ノートの種類かデッキの一覧）が壊れています（malformed JSON）"},
        {"missing column",
         pw::database("CREATE TABLE col (models text); INSERT INTO col VALUES ('{}');"
                      "CREATE TABLE notes (id integer primary key, mid integer)"),
         "データベースに、あるはずの表か列がありません（no such column: flds）。この形の"
         "データベースは読めません"},
        {"other database", pw::database("CREATE TABLE things (x)"),
         "知らないデータベースです（Anki のコレクションでも Mnemosyne "
         "のデータベースでもありません）"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(refusal(each.bytes), each.message);
    }
}

// A file is looked at before it is read: a package entry by entry, never its media, and a
// database by its size, so a sparse file of gigabytes is refused at once.
TEST(PackageImport, ReadsAFileOnlyAsFarAsItNeeds) {
    testing_support::TemporaryFolder folder;
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    };
    const std::string package = pw::package(pw::Layout::Anki21b, pw::basicTypes(), kMixedNotes);
    EXPECT_EQ(cards(imports::importSource(write("deck.apkg", package))),
              cards(importBytes(package)));

    const std::filesystem::path sparse = write("huge.anki2", pw::database("CREATE TABLE x (y)"));
    std::filesystem::resize_file(sparse, (std::uintmax_t{4} << 30));
    try {
        imports::importSource(sparse);
        ADD_FAILURE() << "read a database of 4 GB";
    } catch (const ImportError& error) {
        EXPECT_STREQ(error.what(), "データベースが大きすぎます（1 GB まで読みます）");
    }
}

// A deck of ASCII alone is a Shift-JIS deck when it is read back, and is announced so; a
// picture or a sound taken from between two words leaves one space.
TEST(PackageImport, AnnouncesTheEncodingTheDeckReadsBackIn) {
    const ImportPreview ascii =
        importBytes(pw::package(pw::Layout::Anki2, pw::basicTypes(),
                                {{pw::kBasic, "sound [sound:x.mp3] here\x1f"
                                              "a <img src=\"b.png\"> picture"}}));
    EXPECT_EQ(cards(ascii), "sound here|a picture|\n");
    EXPECT_EQ(ascii.deckEncoding(), core::TextEncoding::ShiftJis);
    EXPECT_EQ(ascii.deckEncodingSummary(),
              "どの文字も ASCII なので、Shift-JIS のデッキにします（UTF-8 と同じバイトです）");
    const ImportPreview japanese = importBytes(pw::package(pw::Layout::Anki2, pw::basicTypes(),
                                                           {{pw::kBasic, "犬\x1f"
                                                                         "dog"}}));
    EXPECT_EQ(japanese.deckEncoding(), core::TextEncoding::Utf8);
}

} // namespace
