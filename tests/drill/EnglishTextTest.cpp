#include "drill/EnglishText.h"

#include "DrillFixture.h"

#include <optional>

namespace drill::test {
namespace {

using core::TextEncoding;

// Shift-JIS bytes, written out because several second bytes are ASCII letters: 学 is 8A 77
// ("w"), and every katakana from ア on is 83 followed by a letter.
const std::string kWatashiWaGakuseiDesu =
    "\x8e\x84\x82\xcd\x8a\x77\x90\xb6\x82\xc5\x82\xb7\x81\x42";
const std::string kKatakanaAtoKo =
    "\x83\x41\x83\x43\x83\x45\x83\x47\x83\x49\x83\x4a\x83\x4c\x83\x4e\x83\x50\x83\x52";
const std::string kWakai = "\x8e\xe1\x82\xa2";
const std::string kKoubun = "\x8d\x5c\x95\xb6";
const std::string kKoreWa = "\x82\xb1\x82\xea\x82\xcd";
const std::string kDesu = "\x82\xc5\x82\xb7";

struct SideCase {
    const char* name;
    std::string question;
    std::string answer;
    TextEncoding encoding;
    std::optional<CardSide> english;
};

class EnglishSideTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(EnglishSideTest, PicksTheSideWrittenMostlyInLatinLetters) {
    const SideCase& c = GetParam();
    EXPECT_EQ(englishSide(c.question, c.answer, c.encoding), c.english);
}

const std::string kHuge(8'000'000, 'a');

INSTANTIATE_TEST_SUITE_P(
    Texts, EnglishSideTest,
    ::testing::Values(
        SideCase{"EnglishQuestion", "I am a student.", kWatashiWaGakuseiDesu,
                 TextEncoding::ShiftJis, CardSide::Question},
        SideCase{"EnglishAnswer", kWatashiWaGakuseiDesu, "I am a student.", TextEncoding::ShiftJis,
                 CardSide::Answer},
        SideCase{"BothJapanese", kWatashiWaGakuseiDesu, kKatakanaAtoKo, TextEncoding::ShiftJis,
                 std::nullopt},
        SideCase{"BothEmpty", "", "", TextEncoding::ShiftJis, std::nullopt},
        SideCase{"EmptyAnswer", "Go.", "", TextEncoding::ShiftJis, CardSide::Question},
        SideCase{"DigitsAndMarksOnly", "12 + 3 = 15 !", "--", TextEncoding::ShiftJis, std::nullopt},
        SideCase{"EnglishWithAJapaneseWord", kWatashiWaGakuseiDesu,
                 "He is too young (" + kWakai + ") to drive.", TextEncoding::ShiftJis,
                 CardSide::Answer},
        SideCase{"JapaneseWithAnEnglishWord", kKoreWa + "pen" + kDesu, "be" + kKoubun,
                 TextEncoding::ShiftJis, std::nullopt},
        SideCase{"BothEnglishTheWholeSentenceWins", "enough to do " + kKoubun,
                 "He is too young to drive.", TextEncoding::ShiftJis, CardSide::Answer},
        SideCase{"BothAllLatinTheQuestionWins", "Q3", "A3", TextEncoding::ShiftJis,
                 CardSide::Question},
        SideCase{"Utf8", "私は学生です。", "I am a student.", TextEncoding::Utf8, CardSide::Answer},
        SideCase{"Utf8MixedJapanese", "私はstudentです。", "学生", TextEncoding::Utf8,
                 std::nullopt},
        SideCase{"ControlAndInvalidBytes", "\x01\x02He said\x7f hi\xff\xfe\xfd\x80",
                 kWatashiWaGakuseiDesu, TextEncoding::ShiftJis, CardSide::Question},
        SideCase{"InvalidUtf8", "\xc3\x28\xa0\xa1 ok", "\xe3\x81", TextEncoding::Utf8,
                 CardSide::Question},
        SideCase{"LoneLeadByteAtTheEnd", "\x83", "ok\x83", TextEncoding::ShiftJis,
                 CardSide::Answer},
        SideCase{"HugeLine", kHuge, kWatashiWaGakuseiDesu, TextEncoding::ShiftJis,
                 CardSide::Question}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SpokenPartTest, ShortTextsAreSpokenWhole) {
    EXPECT_EQ(spokenPart("", TextEncoding::ShiftJis), "");
    const std::string line = std::string(500, 'x');
    EXPECT_EQ(spokenPart(line, TextEncoding::ShiftJis), line);
}

TEST(SpokenPartTest, LongTextsStopAtTheLastWholeSentenceElseWordElseCharacter) {
    const std::string sentence = "This is a sentence. ";
    std::string sentences;
    while (sentences.size() < 2000)
        sentences += sentence;
    const std::string_view spoken = spokenPart(sentences, TextEncoding::ShiftJis);
    EXPECT_LE(spoken.size(), 500u);
    EXPECT_GE(spoken.size(), 480u);
    EXPECT_EQ(spoken.back(), '.');

    const std::string words = std::string(300, 'w') + " " + std::string(300, 'v') + " end";
    EXPECT_EQ(spokenPart(words, TextEncoding::ShiftJis), std::string(300, 'w'));

    // One word of kana pairs: the cut falls between two characters, never inside one.
    std::string katakana;
    while (katakana.size() < 1001)
        katakana += kKatakanaAtoKo + "x";
    const std::string_view cut = spokenPart(katakana, TextEncoding::ShiftJis);
    EXPECT_LE(cut.size(), 500u);
    EXPECT_EQ(cut, std::string_view(katakana).substr(0, cut.size()));
    EXPECT_TRUE(cut.back() == 'x' || static_cast<unsigned char>(cut[cut.size() - 2]) == 0x83);

    std::string utf8;
    while (utf8.size() < 1000)
        utf8 += "\xe3\x81\x82";
    EXPECT_EQ(spokenPart(utf8, TextEncoding::Utf8).size(), 498u);
}

class EnglishOnShowTest : public DrillFixture {};

TEST_F(EnglishOnShowTest, NamesTheEnglishBoxOfTheCardOnShowRevealedOrNot) {
    EXPECT_FALSE(englishOnShow(drill.state(), view())); // start-up view, no deck
    load({"Title in English", "2", "12", kWatashiWaGakuseiDesu, "I am a student.", "e1", "Go now.",
          kWakai, "e2"});
    EXPECT_FALSE(englishOnShow(drill.state(), view())); // the header triple is no card

    drill.SusumeruClick();
    std::optional<EnglishOnShow> english = englishOnShow(drill.state(), view());
    ASSERT_TRUE(english);
    EXPECT_EQ(english->side, CardSide::Answer);
    EXPECT_EQ(english->text.bytes, "I am a student.");
    EXPECT_FALSE(english->revealed);
    drill.MiruClick();
    EXPECT_TRUE(englishOnShow(drill.state(), view())->revealed);

    drill.Button6Click(); // after the swap the English stands in the question box
    english = englishOnShow(drill.state(), view());
    EXPECT_EQ(english->side, CardSide::Question);
    EXPECT_EQ(english->text.bytes, "I am a student.");
    EXPECT_TRUE(english->revealed);

    drill.SusumeruClick();
    drill.SusumeruClick(); // the end-of-pass display
    EXPECT_FALSE(englishOnShow(drill.state(), view()));
}

} // namespace
} // namespace drill::test
