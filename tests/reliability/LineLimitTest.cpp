// A list that would hold more lines than its count can express must refuse, keep what it held
// and say why. The limit is lowered so the proof needs no file of two billion lines.

#include "DeckFixtures.h"
#include "ErrorReport.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

namespace reliability {
namespace {

using testing_support::TemporaryFolder;
using testing_support::writeFile;

constexpr std::int32_t kLimit = 5;
const std::string kLimitError = "ELineLimitError: ﾘｽﾄの行数が上限 (5) を超えています";

core::LineList smallListHoldingADeck() {
    core::LineList list(kLimit);
    list.assign("title\r\n1\r\n12\r\n");
    return list;
}

struct Case {
    const char* name;
    std::string bytes;
    std::int32_t lines; // or -1 when the limit is passed
};

// Every way the splitting rule counts a line, right at the limit and one past it.
const Case kCases[] = {
    {"five terminated lines", "1\r\n2\r\n3\r\n4\r\n5\r\n", 5},
    {"five lines, the last unterminated", "1\n2\n3\n4\n5", 5},
    {"four lines and an empty fifth", "1\r2\r3\r4\r\n\r\n", 5},
    {"LF CR counts two", "1\n2\n3\n4\n\r", 5},
    {"bytes after a NUL never count",
     std::string("1\n2\n3\n4\n5\n\0"
                 "6\n7\n",
                 15),
     5},
    {"six terminated lines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", -1},
    {"five terminated and one unterminated", "1\r\n2\r\n3\r\n4\r\n5\r\nx", -1},
    {"a sixth, empty line", "1\n2\n3\n4\n5\n\n", -1},
    {"lone CRs", "\r\r\r\r\r\r", -1},
    {"more lines than a SIMD block", std::string(40, '\n'), -1},
};

TEST(LineLimit, LoadAndAssignRefusePastTheLimitAndKeepTheList) {
    TemporaryFolder folder;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto path = folder / "deck.dat";
        writeFile(path, c.bytes);

        for (const bool fromFile : {true, false}) {
            core::LineList list = smallListHoldingADeck();
            const std::string before = list.text();
            const std::string raised = errorRaisedBy([&] {
                if (fromFile)
                    list.load(path);
                else
                    list.assign(c.bytes);
            });
            if (c.lines < 0) {
                EXPECT_EQ(raised, kLimitError);
                EXPECT_EQ(list.text(), before);
            } else {
                EXPECT_EQ(raised, "none");
                EXPECT_EQ(list.count(), c.lines);
            }
        }
    }
}

TEST(LineLimit, AppendAtTheLimitRefusesAndKeepsTheList) {
    core::LineList list(kLimit);
    list.assign("1\n2\n3\n4\n");
    EXPECT_EQ(list.append("fifth"), 4);
    const std::string before = list.text();

    EXPECT_EQ(errorRaisedBy([&] { list.append("sixth"); }), kLimitError);

    EXPECT_EQ(list.text(), before);
    // The list still works normally after the refusal.
    list.remove(0);
    EXPECT_EQ(list.append("again"), 4);
}

} // namespace
} // namespace reliability
