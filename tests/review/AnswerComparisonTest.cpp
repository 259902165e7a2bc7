#include "review/AnswerComparison.h"

#include "review/ComparisonInWords.h"

#include <gtest/gtest.h>

namespace {

using namespace review;

// The alignment written compactly: a correct word as itself, a wrong one as typed>expected, a
// missing one as -expected, an extra one as +typed; words apart by blanks.
std::string marked(const AnswerComparison& comparison) {
    std::string text;
    for (const ComparedWord& word : comparison.words) {
        if (!text.empty())
            text += ' ';
        switch (word.mark) {
        case WordMark::Correct:
            text += word.typed;
            break;
        case WordMark::Wrong:
            text += word.typed + '>' + word.expected;
            break;
        case WordMark::Missing:
            text += '-' + word.expected;
            break;
        case WordMark::Extra:
            text += '+' + word.typed;
            break;
        }
    }
    return text;
}

struct Case {
    const char* name;
    const char* typed;
    const char* expected;
    ComparisonRules rules;
    const char* marked;
    Grade grade;
};

class AnswerComparisonTest : public ::testing::TestWithParam<Case> {};

TEST_P(AnswerComparisonTest, MarksEachWordAndSuggestsAGrade) {
    const Case& c = GetParam();
    const AnswerComparison comparison = compareAnswer(c.typed, c.expected, c.rules);
    EXPECT_EQ(marked(comparison), c.marked);
    EXPECT_EQ(suggestedGrade(comparison), c.grade);
    EXPECT_FALSE(comparison.shortened);
}

constexpr ComparisonRules kWords{false, false};
constexpr ComparisonRules kStrictWords{false, true};
constexpr ComparisonRules kCharacters{true, false};

INSTANTIATE_TEST_SUITE_P(
    Table, AnswerComparisonTest,
    ::testing::Values(
        Case{"same", "I have a pen.", "I have a pen.", kWords, "I have a pen .", Grade::Good},
        Case{"missingArticle", "I have pen.", "I have a pen.", kWords, "I have -a pen .",
             Grade::Hard},
        Case{"wrongWord", "I had a pen.", "I have a pen.", kWords, "I had>have a pen .",
             Grade::Hard},
        Case{"reorderedWords", "I a have pen.", "I have a pen.", kWords, "I -have a +have pen .",
             Grade::Again},
        Case{"extraWord", "I have a red pen.", "I have a pen.", kWords, "I have a +red pen .",
             Grade::Hard},
        Case{"typedTwice", "I have a pen. I have a pen.", "I have a pen.", kWords,
             "I have a pen . +I +have +a +pen +.", Grade::Again},
        Case{"caseIgnored", "i HAVE a Pen.", "I have a pen.", kWords, "i HAVE a Pen .",
             Grade::Good},
        Case{"caseCountsWhenStrict", "i have a pen.", "I have a pen.", kStrictWords,
             "i>I have a pen.", Grade::Hard},
        Case{"punctuationSpacingIgnored", "Yes , I do .", "Yes, I do.", kWords, "Yes , I do .",
             Grade::Good},
        Case{"punctuationSpacingCountsWhenStrict", "Yes , I do.", "Yes, I do.", kStrictWords,
             "Yes>Yes, +, I do.", Grade::Again},
        Case{"missingFullStop", "I have a pen", "I have a pen.", kWords, "I have a pen -.",
             Grade::Hard},
        Case{"apostropheStaysInTheWord", "I don’t know.", "I don't know.", kWords, "I don’t know .",
             Grade::Good},
        Case{"fullWidthLetters", "Ｉ　ｈａｖｅ　ａ　ｐｅｎ．", "I have a pen.", kWords,
             "Ｉ ｈａｖｅ ａ ｐｅｎ ．", Grade::Good},
        Case{"fullWidthCountsWhenStrict", "I have a ｐｅｎ.", "I have a pen.", kStrictWords,
             "I have a ｐｅｎ.>pen.", Grade::Hard},
        Case{"nothingTyped", "", "I have a pen.", kWords, "-I -have -a -pen -.", Grade::Again},
        Case{"japaneseByCharacter", "わたしはペンをもつ。", "私はペンを持つ。", kCharacters,
             "わ>私 +た +し は ペ ン を も>持 つ 。", Grade::Again},
        Case{"japaneseOneCharacterOff", "ペンを持つ", "ペンを持つ。", kCharacters,
             "ペ ン を 持 つ -。", Grade::Hard},
        Case{"japaneseBlanksIgnored", "ペン を 持つ。", "ペンを持つ。", kCharacters,
             "ペ ン を 持 つ 。", Grade::Good}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// The typed words with what was typed before each, as the window puts them back together.
std::string asShown(const AnswerComparison& comparison) {
    std::string text;
    for (const ComparedWord& word : comparison.words)
        text += word.typedBefore + word.typed;
    return text;
}

TEST(AnswerComparisonAsTyped, TheTypedWordsKeepTheLearnersOwnBlanks) {
    const struct {
        const char* typed;
        const char* expected;
        ComparisonRules rules;
    } cases[] = {
        {"(small crunchy)", "(small, crunchy)", kWords},
        {"inn, restaurant,", "inn, restaurant", kWords},
        {"Yes ,  I  do .", "Yes, I do.", kWords},
        {"I　have a ｐｅｎ．", "I have a pen.", kWords},
        {"fine,thanks", "fine, thanks", kStrictWords},
        {"ペン を　持つ。", "ペンを持つ。", kCharacters},
    };
    for (const auto& c : cases)
        EXPECT_EQ(asShown(compareAnswer(c.typed, c.expected, c.rules)), c.typed) << c.typed;
    // Blanks before the first word and after the last are no part of the answer.
    EXPECT_EQ(asShown(compareAnswer("  a pen  ", "a pen", kWords)), "a pen");
    // A word left out has nothing typed before it; the word after it keeps its blanks.
    const AnswerComparison missing = compareAnswer("I  pen", "I have pen", kWords);
    ASSERT_EQ(missing.words.size(), std::size_t(3));
    EXPECT_EQ(missing.words[1].typedBefore, "");
    EXPECT_EQ(missing.words[2].typedBefore, "  ");
}

TEST(AnswerComparisonAsTyped, EachMarkIsNamedInWords) {
    EXPECT_EQ(
        comparisonInWords(compareAnswer("I had a red pen", "I have a pen.", kWords).words, false),
        "I had（違う語、正しくは「have」） a red（余分な語） pen（抜けた語「.」）");
    EXPECT_EQ(
        comparisonInWords(compareAnswer("I have a pen.", "I have a pen.", kWords).words, false),
        "I have a pen.");
    EXPECT_EQ(
        comparisonInWords(compareAnswer("ペンを待つ", "ペンを持つ。", kCharacters).words, true),
        "ペンを待（違う字、正しくは「持」）つ（抜けた字「。」）");
}

TEST(AnswerComparisonLimits, AHugeTypedLineIsComparedByItsBeginning) {
    std::string huge;
    for (int i = 0; i < 200'000; ++i)
        huge += "pen ";
    const AnswerComparison comparison = compareAnswer(huge, "I have a pen.", kWords);
    EXPECT_TRUE(comparison.shortened);
    EXPECT_EQ(comparison.words.size(), kMostComparedWords);
    EXPECT_EQ(suggestedGrade(comparison), Grade::Again);
}

TEST(AnswerComparisonLimits, BytesThatAreNotUtf8AreComparedAsTheyAre) {
    const AnswerComparison comparison = compareAnswer("a \xFF\xFE b", "a \xFF\xFE b", kWords);
    EXPECT_EQ(comparison.errors, 0);
}

} // namespace
