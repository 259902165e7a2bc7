#include "review/HistoryLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace review {
namespace {

constexpr const char* kCard = "0123456789abcdef0123456789abcdff";
constexpr const char* kId = "00000000000000ff";

std::string line(const std::string& time, const std::string& rest = "good\t2500\t") {
    return time + "\t" + kCard + "\t" + rest + kId;
}

// The quick reader takes a line only where parseLine reads the same review from it.
TEST(QuickReviewReaderTest, ReadsWhatParseLineReadsOrLeavesTheLineToIt) {
    struct Case {
        std::string text;
        bool quick;
    };
    const std::vector<Case> cases = {
        {line("2026-01-05T10:00:00+09:00"), true},
        {line("2026-01-05T10:00:00Z"), true},
        {line("2026-01-05T23:59:59-14:00"), true},
        {line("2026-01-05T10:00:00+09:00") + "\tdevice=phone", true},
        {line("2026-01-05T10:00:00+09:00") + "\t", true},
        {line("2026-01-05T10:00:00Z", "again\t0\t"), true},
        {line("2026-01-05T10:00:00Z", "easy\t999999999\t"), true},
        {line("2026-01-05T10:00:00Z", "hard\t007\t"), true},
        // Left to parseLine: layouts this program does not write, and lines that are wrong.
        {line("2026-01-05T10:00+09:00"), false},
        {line("2026-01-05T10:00:00"), false},
        {line("2026-01-05T10:00:00Z", "good\t4294967295\t"), false},
        {line("2026-01-05T10:00:00Z", "good\t4294967296\t"), false},
        {line("2026-02-29T10:00:00Z"), false},
        {line("2026-01-05T24:00:00Z"), false},
        {line("2026-01-05T10:00:60Z"), false},
        {line("2026-01-05T10:00:00+14:01"), false},
        {line("2026-01-05T10:00:00+09:60"), false},
        {line("1970-01-01T08:59:59+09:00"), false},
        {line("2026-01-05T10:00:00Z", "Good\t2500\t"), false},
        {line("2026-01-05T10:00:00Z", "good\t\t"), false},
        {line("2026-01-05T10:00:00Z", "good\t-1\t"), false},
        {"2026-01-05T10:00:00Z\t0123456789ABCDEF0123456789abcdff\tgood\t1\t00000000000000ff",
         false},
        {"2026-01-05T10:00:00Z\tf123456789abcdef0123456789abcdef\tgood\t1\t00000000000000ff",
         false},
        {"2026-01-05T10:00:00Z\t0123456789abcdef0123456789abcdff\tgood\t1\t00000000000000fg",
         false},
        {"2026-01-05T10:00:00Z\t0123456789abcdef0123456789abcdff\tgood\t1\t00000000000000ff0",
         false},
        {std::string("2026-01-05T10:00:00Z\t0123456789abcdef0123456789abcdf\x80\tgood\t1\t") + kId,
         false},
        {"2026-01-05T10:00:00Z\t" + std::string(kCard) + " -> " + kCard + "\t" + kId, false},
    };
    QuickReviewReader reader;
    for (int pass = 0; pass < 2; ++pass) { // the second with a date already known
        for (const Case& c : cases) {
            Review quickly;
            const bool taken = reader.read(c.text, quickly);
            EXPECT_EQ(taken, c.quick) << c.text;
            if (!taken)
                continue;
            const auto parsed = parseLine(c.text);
            ASSERT_TRUE(parsed && std::holds_alternative<Review>(*parsed)) << c.text;
            const Review& review = std::get<Review>(*parsed);
            EXPECT_EQ(quickly.time, review.time) << c.text;
            EXPECT_EQ(quickly.card, review.card) << c.text;
            EXPECT_EQ(quickly.grade, review.grade) << c.text;
            EXPECT_EQ(quickly.answerMilliseconds, review.answerMilliseconds) << c.text;
            EXPECT_EQ(quickly.id, review.id) << c.text;
        }
    }
}

} // namespace
} // namespace review
