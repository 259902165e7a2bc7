#include "core/LineList.h"

#include "LineListBytes.h"
#include "TemporaryFolder.h"
#include "TextPrinter.h"
#include "core/Errors.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

Lines linesOf(const core::LineList& list) {
    Lines lines;
    for (std::int32_t i = 0; i < list.count(); ++i)
        lines.push_back(list.get(i).str());
    return lines;
}

core::LineList listOf(const Lines& lines) {
    core::LineList list;
    for (const auto& line : lines)
        list.append(core::Text(line));
    return list;
}

TEST(LineList, AppendPutAndRemoveKeepTheOrder) {
    core::LineList list;
    testing_support::assignBytes(list, "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
    ASSERT_EQ(list.count(), 9);

    list.remove(3);
    EXPECT_EQ(linesOf(list), (Lines{"0", "1", "2", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(list.append("new"), 8);
    list.put(0, "zero");
    list.put(8, "");
    EXPECT_EQ(linesOf(list), (Lines{"zero", "1", "2", "4", "5", "6", "7", "8", ""}));

    list.append("same");
    list.append("same");
    EXPECT_EQ(list.count(), 11);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(testing_support::savedText(list), "");
}

TEST(LineList, AnIndexOutsideTheListIsReportedAndChangesNothing) {
    const Lines five = {"a", "b", "c", "d", "e"};
    const std::vector<std::pair<const char*, std::function<void(core::LineList&, std::int32_t)>>>
        operations = {
            {"get", [](core::LineList& list, std::int32_t i) { (void)list.get(i); }},
            {"peek", [](core::LineList& list, std::int32_t i) { (void)list.peek(i); }},
            {"put", [](core::LineList& list, std::int32_t i) { list.put(i, "x"); }},
            {"remove", [](core::LineList& list, std::int32_t i) { list.remove(i); }},
        };
    const std::vector<std::pair<std::int32_t, std::string>> indices = {
        {5, "5"}, {-1, "-1"}, {-3, "-3"}, {INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"},
    };
    for (const auto& [name, operation] : operations) {
        for (const auto& [index, shown] : indices) {
            SCOPED_TRACE(std::string(name) + " " + shown);
            core::LineList list = listOf(five);
            try {
                operation(list, index);
                ADD_FAILURE() << "no error";
            } catch (const core::EStringListError& error) {
                EXPECT_STREQ(error.what(),
                             ("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (" + shown + ")").c_str());
            }
            EXPECT_EQ(linesOf(list), five);
        }
    }
    core::LineList empty;
    EXPECT_THROW((void)empty.get(0), core::EStringListError);
}

TEST(LineList, ErrorKindsAreDistinctAndCarryTheirMessages) {
    EXPECT_STREQ(core::EFOpenError("デッキ/a b.dat").what(), "ﾌｧｲﾙ デッキ/a b.dat は開けません");
    EXPECT_STREQ(core::EFCreateError("x.dat").what(), "ﾌｧｲﾙ x.dat を作成できません");
    EXPECT_STREQ(core::EWriteError().what(), "ｽﾄﾘｰﾑへの書き込みｴﾗｰ");

    // The load command catches the open error alone; the others must pass by it.
    const auto caughtAsOpenError = [](const std::function<void()>& raise) {
        try {
            raise();
        } catch (const core::EFOpenError&) {
            return true;
        } catch (const core::Exception&) {
            return false;
        }
        return false;
    };
    EXPECT_TRUE(caughtAsOpenError([] { throw core::EFOpenError("a"); }));
    EXPECT_FALSE(caughtAsOpenError([] { throw core::EFCreateError("a"); }));
    EXPECT_FALSE(caughtAsOpenError([] { throw core::EWriteError(); }));
    EXPECT_FALSE(caughtAsOpenError([] { throw core::EStringListError(1); }));
}

TEST(LineList, ATextHandedOutSurvivesEveryLaterChangeOfTheList) {
    core::LineList list;
    testing_support::assignBytes(list, "title\r\n3\r\n12\r\nquestion\r\n");
    list.put(1, "2");
    const core::Text fromBuffer = list.get(0);
    const core::Text stored = list.get(1);
    const core::Text last = list.get(3);

    list.put(0, "changed");
    list.remove(3);
    EXPECT_EQ(fromBuffer, "title");
    EXPECT_EQ(last, "question");
    list.clear();
    testing_support::TemporaryFolder folder;
    list.load(testing_support::writeFile(folder / "other.dat", "other\r\n"));
    EXPECT_EQ(fromBuffer, "title");
    EXPECT_EQ(stored, "2");
    EXPECT_EQ(last, "question");
}

TEST(LineList, ATextStoredIsTheListsOwnCopy) {
    core::LineList list;
    testing_support::assignBytes(list, "a\r\nb\r\n");

    std::string caller = "typed";
    list.append(core::Text(caller));
    caller[0] = 'X';

    // Texts that share bytes they may not own: the list must not keep pointing at them.
    auto shared = std::make_shared<std::string>("borrowed");
    list.put(0, core::Text(shared, *shared));
    (*shared)[0] = 'X';
    std::string unowned = "unowned";
    core::LineList empty;
    empty.append(core::Text(nullptr, unowned));
    unowned[0] = 'X';

    EXPECT_EQ(linesOf(list), (Lines{"borrowed", "b", "typed"}));
    EXPECT_EQ(empty.get(0), "unowned");
}

TEST(LineList, LinesTakenFromTheSameListCanBePutAndAppended) {
    core::LineList list;
    testing_support::assignBytes(list, "q1\r\na1\r\nx1\r\nq2\r\na2\r\nx2\r\n");
    // Swap question and answer of every card, as the drill does.
    for (std::int32_t card = 0; card < 2; ++card) {
        const core::Text question = list.get(card * 3);
        list.put(card * 3, list.get(card * 3 + 1));
        list.put(card * 3 + 1, question);
    }
    // Move the first card to the end.
    for (int line = 0; line < 3; ++line) {
        list.append(list.get(0));
        list.remove(0);
    }
    list.put(0, list.get(0));
    EXPECT_EQ(linesOf(list), (Lines{"a2", "q2", "x2", "a1", "q1", "x1"}));
    EXPECT_EQ(testing_support::savedText(list), "a2\r\nq2\r\nx2\r\na1\r\nq1\r\nx1\r\n");
}

TEST(LineList, TheLineLimitRefusesMoreLinesAndKeepsTheList) {
    core::LineList list(5);
    testing_support::assignBytes(list, "1\n2\n3\n4\n5\n");
    EXPECT_EQ(list.count(), 5);
    try {
        list.append("6");
        ADD_FAILURE() << "no error";
    } catch (const core::ELineLimitError&) {
    }
    testing_support::TemporaryFolder folder;
    EXPECT_THROW(list.load(testing_support::writeFile(folder / "six.dat", "a\nb\nc\nd\ne\nf")),
                 core::ELineLimitError);
    EXPECT_THROW(testing_support::assignBytes(list, "a\nb\nc\nd\ne\nf\n"), core::ELineLimitError);
    EXPECT_EQ(linesOf(list), (Lines{"1", "2", "3", "4", "5"}));
    list.remove(0);
    EXPECT_EQ(list.append("6"), 4);
}

// A walk over many lines (the deck's find) takes lines that lie in the text read as one text.
TEST(LineList, TellsWhereALineLiesInTheTextItWasReadFrom) {
    const std::string huge(17 * 1024 * 1024, 'x');
    core::LineList list;
    testing_support::assignBytes(list, "ab\r\n\r\ncd\n" + huge + "\nef");
    const std::string_view text = list.readText();
    const auto placeOf = [&](std::int32_t index) -> std::optional<std::size_t> {
        const std::string_view line = list.peekInText(index);
        if (line.data() == nullptr)
            return std::nullopt;
        EXPECT_EQ(line, list.peek(index));
        return static_cast<std::size_t>(line.data() - text.data());
    };
    EXPECT_EQ(placeOf(0), 0u);
    EXPECT_EQ(placeOf(1), 4u);
    EXPECT_EQ(placeOf(2), 6u);
    // Too long for the packed table, the huge line is kept on its own.
    EXPECT_EQ(placeOf(3), std::nullopt);
    EXPECT_EQ(placeOf(4), 10u + huge.size());
    // Lines a line end apart form a run, up to the line kept on its own.
    EXPECT_EQ(list.textRunEnd(0, 5, 2), 3);
    EXPECT_EQ(list.textRunEnd(0, 5, 1), 1);
    EXPECT_EQ(list.textRunEnd(3, 5, 2), 3);
    EXPECT_EQ(list.textRunEnd(4, 5, 2), 5);
    EXPECT_EQ(list.textRunEnd(5, 5, 2), 5);
    EXPECT_THROW(list.textRunEnd(4, 6, 2), core::EStringListError);
    // A line moved within the list still lies where it was read; one stored anew does not.
    list.move(2, 1, 0);
    EXPECT_EQ(placeOf(0), 6u);
    list.put(1, core::Text(std::string("typed")));
    EXPECT_EQ(placeOf(1), std::nullopt);
    EXPECT_THROW(list.peekInText(list.count()), core::EStringListError);
    EXPECT_THROW(list.peekInText(-1), core::EStringListError);
}

TEST(LineList, AHugeLineIsKeptWholeBesideOrdinaryOnes) {
    // Longer than an entry of the packed table can describe.
    const std::string huge(17 * 1024 * 1024, '\x95');
    core::LineList list;
    testing_support::assignBytes(list, "before\r\n" + huge + "\r\nafter\r\n");
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.get(1).size(), huge.size());
    EXPECT_EQ(list.get(2), "after");

    list.append(list.get(1));
    list.put(0, list.get(1));
    list.remove(1);
    EXPECT_EQ(list.count(), 3);
    EXPECT_TRUE(list.get(0) == huge && list.get(2) == huge);
    EXPECT_EQ(list.get(1), "after");
    EXPECT_EQ(testing_support::savedText(list), huge + "\r\nafter\r\n" + huge + "\r\n");

    testing_support::TemporaryFolder folder;
    list.save((folder / "huge.dat"), core::LineList::Flush::No);
    EXPECT_TRUE(testing_support::readFile(folder / "huge.dat") == testing_support::savedText(list));
    core::LineList loaded;
    loaded.load(folder / "huge.dat");
    EXPECT_EQ(loaded.count(), 3);
    EXPECT_TRUE(loaded.get(2) == huge);
}

} // namespace

namespace {

TEST(LineList, BlocksAreInsertedRemovedAndMovedInPlace) {
    core::LineList list;
    testing_support::assignBytes(list, "a\r\nb\r\nc\r\nd\r\ne\r\n");
    const std::vector<core::Text> inserted{core::Text("x"), list.get(4)};
    list.insert(1, inserted);
    EXPECT_EQ(linesOf(list), (Lines{"a", "x", "e", "b", "c", "d", "e"}));
    list.move(2, 2, 5); // e b -> behind d e
    EXPECT_EQ(linesOf(list), (Lines{"a", "x", "c", "d", "e", "e", "b"}));
    list.move(5, 2, 0);
    EXPECT_EQ(linesOf(list), (Lines{"e", "b", "a", "x", "c", "d", "e"}));
    list.remove(1, 3);
    EXPECT_EQ(linesOf(list), (Lines{"e", "c", "d", "e"}));
    list.insert(4, std::vector<core::Text>{core::Text("end")});
    EXPECT_EQ(linesOf(list), (Lines{"e", "c", "d", "e", "end"}));
    // The lines that were moved or put back still point into the buffer: a save writes them.
    EXPECT_EQ(testing_support::savedText(list), "e\r\nc\r\nd\r\ne\r\nend\r\n");
}

TEST(LineList, BlocksAreReorderedInOnePassAndBadOrdersChangeNothing) {
    core::LineList list = listOf({"h", "a1", "a2", "b1", "b2", "c1", "c2", "t"});
    list.reorder(1, 2, std::vector<std::int32_t>{2, 0, 1});
    EXPECT_EQ(linesOf(list), (Lines{"h", "c1", "c2", "a1", "a2", "b1", "b2", "t"}));
    for (const std::vector<std::int32_t>& bad :
         {std::vector<std::int32_t>{0, 0, 1}, {0, 1, 3}, {0, -1, 1}}) {
        EXPECT_THROW(list.reorder(1, 2, bad), std::invalid_argument);
    }
    EXPECT_THROW(list.reorder(3, 2, std::vector<std::int32_t>{0, 1, 2}), core::EStringListError);
    EXPECT_THROW(list.reorder(9, 1, std::vector<std::int32_t>{}), core::EStringListError);
    EXPECT_EQ(linesOf(list), (Lines{"h", "c1", "c2", "a1", "a2", "b1", "b2", "t"}));
}

TEST(LineList, ABlockOutsideTheListIsReportedAndChangesNothing) {
    core::LineList list = listOf({"a", "b", "c"});
    const std::vector<core::Text> one{core::Text("x")};
    EXPECT_THROW(list.insert(4, one), core::EStringListError);
    EXPECT_THROW(list.insert(-1, one), core::EStringListError);
    EXPECT_THROW(list.remove(2, 2), core::EStringListError);
    EXPECT_THROW(list.remove(0, -1), core::EStringListError);
    EXPECT_THROW(list.move(0, 2, 2), core::EStringListError);
    EXPECT_THROW(list.move(2, 2, 0), core::EStringListError);
    EXPECT_EQ(linesOf(list), (Lines{"a", "b", "c"}));

    core::LineList limited(3);
    limited.append(core::Text("a"));
    const std::vector<core::Text> three(3, core::Text("x"));
    EXPECT_THROW(limited.insert(0, three), core::ELineLimitError);
    EXPECT_EQ(linesOf(limited), (Lines{"a"}));
}

} // namespace
