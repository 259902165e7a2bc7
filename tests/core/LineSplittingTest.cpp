#include "LineListBytes.h"
#include "TemporaryFolder.h"
#include "core/LineIndex.h"
#include "core/LineList.h"
#include "core/LineScan.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

Lines linesOf(const core::LineList& list) {
    Lines lines;
    for (std::int32_t i = 0; i < list.count(); ++i)
        lines.push_back(list.get(i).str());
    return lines;
}

struct SplitCase {
    std::string bytes;
    Lines lines;
};

// The bytes of a file and the lines a load makes of them.
const std::vector<SplitCase> kSplitCases = {
    {"A\r\nB", {"A", "B"}},
    {"A\r\nB\r\n", {"A", "B"}},
    {"A\r\nB\n", {"A", "B"}},
    {"A\nB", {"A", "B"}},
    {"A\rB", {"A", "B"}},
    {"A\n\rB", {"A", "", "B"}},
    {"A\r\r\nB", {"A", "", "B"}},
    {"A\r\n\r\n", {"A", ""}},
    {"\n", {""}},
    {"\r\n\r\n\n", {"", "", ""}},
    {"", {}},
    {"A\0B\r\nC"s, {"A"}},
    {"\0ABC\r\n"s, {}},
    {"A\r\nB\0\r\nC"s, {"A", "B"}},
    // A byte-order mark is nothing but the first bytes of line 0.
    {"\xEF\xBB\xBF"s + "A\r\n", {"\xEF\xBB\xBF"s + "A"}},
    // Shift-JIS characters whose second byte is 0x5C or 0x7C: 表, ソ, ポ.
    {"\x95\x5C\x83\x5C\x83\x7C\r\n\\|", {"\x95\x5C\x83\x5C\x83\x7C", "\\|"}},
    {"\x80\xA0\xFD\xFE\xFF\x81", {"\x80\xA0\xFD\xFE\xFF\x81"}},
    // Terminators on both sides of a sixteen-byte boundary: the scanner reads blocks of 16.
    {"0123456789abcde\r\nX", {"0123456789abcde", "X"}},
    {"0123456789abcde\n\rX", {"0123456789abcde", "", "X"}},
    {"0123456789abcdef\r\n0123456789abcd\r\r\n", {"0123456789abcdef", "0123456789abcd", ""}},
    {std::string(40, 'x') + "\r", {std::string(40, 'x')}},
    // ... and of a sixty-four-byte one, where the line ends are gathered.
    {std::string(63, 'x') + "\r\nY", {std::string(63, 'x'), "Y"}},
    {std::string(63, 'x') + "\n\rY", {std::string(63, 'x'), "", "Y"}},
    {std::string(62, 'x') + "\r\r\nY", {std::string(62, 'x'), "", "Y"}},
    {std::string(70, '\n'), Lines(70, "")},
};

TEST(LineSplitting, AssignAndLoadFollowTheRuleOnEveryCase) {
    testing_support::TemporaryFolder folder;
    for (const auto& [bytes, lines] : kSplitCases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        core::LineList assigned;
        testing_support::assignBytes(assigned, bytes);
        EXPECT_EQ(linesOf(assigned), lines);

        core::LineList loaded;
        loaded.load(testing_support::writeFile(folder / "deck.dat", bytes));
        EXPECT_EQ(linesOf(loaded), lines);
    }
}

// The rule as written, one byte at a time: the yardstick for the block scanner.
Lines splitByTheRule(const std::string& bytes) {
    const std::string counted = bytes.substr(0, bytes.find('\0'));
    Lines lines;
    std::size_t p = 0;
    while (p < counted.size()) {
        const std::size_t start = p;
        while (p < counted.size() && counted[p] != '\r' && counted[p] != '\n')
            ++p;
        lines.push_back(counted.substr(start, p - start));
        if (p < counted.size() && counted[p] == '\r')
            ++p;
        if (p < counted.size() && counted[p] == '\n')
            ++p;
    }
    return lines;
}

TEST(LineSplitting, AgreesWithTheByteByByteRuleOnRandomBytes) {
    std::mt19937 random(20240601);
    const char alphabet[] = {'A', 'b', '\r', '\n', '\r', '\n', '\0', '\x81'};
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(random() % 200, ' ');
        for (char& byte : bytes)
            byte = alphabet[random() % (round % 10 == 0 ? 8 : 6)];
        SCOPED_TRACE(testing::PrintToString(bytes));

        core::LineList list;
        testing_support::assignBytes(list, bytes);
        ASSERT_EQ(linesOf(list), splitByTheRule(bytes));

        Lines fromSpans;
        for (const auto& span : core::splitLines(bytes))
            fromSpans.push_back(bytes.substr(span.offset, span.length));
        ASSERT_EQ(fromSpans, splitByTheRule(bytes));
    }
}

#if defined(__SSE2__) && defined(PELNARO_SCAN_AVX2)
// The loads above run the form for the processor at hand; the other must find the same ends.
TEST(LineSplitting, BothFormsOfTheBlockScanFindTheSameEnds) {
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "this processor has only the SSE2 form";
    std::mt19937 random(31);
    const char alphabet[] = {'\r', '\n', 'a', 'b'};
    for (int round = 0; round < 2000; ++round) {
        char block[64];
        for (char& byte : block)
            byte = alphabet[random() % (round % 2 == 0 ? 2 : 4)];
        for (const bool previousWasCr : {false, true}) {
            for (const bool nextIsLf : {false, true}) {
                bool sse2Cr = previousWasCr;
                bool avx2Cr = previousWasCr;
                const core::scan::BlockEnds sse2 =
                    core::scan::blockLineEnds(block, sse2Cr, nextIsLf);
                const core::scan::BlockEnds avx2 =
                    core::scan::blockLineEndsAvx2(block, avx2Cr, nextIsLf);
                ASSERT_EQ(sse2.ends, avx2.ends) << round;
                ASSERT_EQ(sse2.crLf, avx2.crLf) << round;
                ASSERT_EQ(sse2Cr, avx2Cr) << round;
            }
        }
    }
}
#endif

// A file is scanned in the pieces it is read in; a piece may end anywhere, also between the CR
// and the LF of one terminator or just before a NUL.
TEST(LineSplitting, TextFedInTwoPiecesSplitsAsTextFedWhole) {
    std::mt19937 random(99);
    const char alphabet[] = {'A', '\r', '\n', '\0'};
    for (int round = 0; round < 300; ++round) {
        std::string bytes(random() % 150, ' ');
        for (char& byte : bytes)
            byte = alphabet[random() % (round % 3 == 0 ? 4 : 3)];
        const Lines expected = splitByTheRule(bytes);
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            SCOPED_TRACE(testing::PrintToString(bytes) + " cut at " + std::to_string(cut));
            core::LineIndex index;
            index.feed(std::string_view(bytes).substr(0, cut), bytes.size());
            index.feed(std::string_view(bytes).substr(cut), bytes.size());
            ASSERT_EQ(index.lineCount(), expected.size());
            Lines found;
            for (const auto entry : index.takeEntries())
                found.push_back(
                    bytes.substr(core::packed::offsetOf(entry), core::packed::lengthOf(entry)));
            ASSERT_EQ(found, expected);
        }
    }
}

TEST(LineSplitting, ALoadSplitsAcrossThePiecesAFileIsReadIn) {
    // The file is read in pieces of 256 KiB; put terminators and a NUL around those borders.
    const std::size_t piece = 256 * 1024;
    std::string bytes(3 * piece + 100, 'x');
    bytes[piece - 1] = '\r';
    bytes[piece] = '\n';
    bytes[2 * piece - 1] = '\n';
    bytes[2 * piece] = '\r';
    bytes[3 * piece - 1] = '\r';
    bytes[3 * piece] = '\0';
    testing_support::TemporaryFolder folder;
    core::LineList list;
    list.load(testing_support::writeFile(folder / "deck.dat", bytes));
    EXPECT_EQ(linesOf(list), splitByTheRule(bytes));
    EXPECT_EQ(list.count(), 4);
}

struct SaveCase {
    Lines lines;
    std::string bytes;
};

TEST(LineSaving, WritesEveryLineWithCrLf) {
    const std::vector<SaveCase> cases = {
        {{"A", "", "B"}, "A\r\n\r\nB\r\n"},
        {{}, ""},
        {{""}, "\r\n"},
        {{"\x95\x5C", "\x83\x7C"}, "\x95\x5C\r\n\x83\x7C\r\n"},
    };
    testing_support::TemporaryFolder folder;
    for (const auto& [lines, bytes] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        core::LineList list;
        for (const auto& line : lines)
            list.append(core::Text(line));
        list.save(folder / "deck.dat");
        EXPECT_EQ(testing_support::readFile(folder / "deck.dat"), bytes);
        EXPECT_EQ(testing_support::savedText(list), bytes);
    }
}

TEST(LineSaving, KeepsACrLfFileByteForByteAndNormalisesAnyOther) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"T\r\n3\r\n12\r\n\x95\x5C\r\n\r\n", "T\r\n3\r\n12\r\n\x95\x5C\r\n\r\n"},
        {"A\nB\rC", "A\r\nB\r\nC\r\n"},
        {"A\n\rB\r\n", "A\r\n\r\nB\r\n"},
        {"A\r\nB\0C\r\n"s, "A\r\nB\r\n"},
    };
    testing_support::TemporaryFolder folder;
    for (const auto& [original, saved] : cases) {
        SCOPED_TRACE(testing::PrintToString(original));
        core::LineList list;
        list.load(testing_support::writeFile(folder / "in.dat", original));
        list.save(folder / "out.dat");
        EXPECT_EQ(testing_support::readFile(folder / "out.dat"), saved);
    }
}

TEST(LineSaving, EveryByteButTheTerminatorsSurvivesALoadAndASave) {
    std::string garbage;
    for (int round = 0; round < 4; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            if (byte != 0 && byte != '\r' && byte != '\n')
                garbage += static_cast<char>(byte);
        }
        garbage += "\r\n";
    }
    testing_support::TemporaryFolder folder;
    core::LineList list;
    list.load(testing_support::writeFile(folder / "garbage.dat", garbage));
    ASSERT_EQ(list.count(), 4);
    list.save(folder / "saved.dat");
    EXPECT_EQ(testing_support::readFile(folder / "saved.dat"), garbage);
}

// Lines of every kind a save meets: short and long, still in the buffer where they were read
// (alone or in long runs), moved within the list, and stored from elsewhere.
TEST(LineSaving, AnEditedLargeDeckIsWrittenExactlyAsItsText) {
    std::mt19937 random(7);
    std::string bytes;
    for (int line = 0; line < 60000; ++line) {
        const std::size_t length = line % 997 == 0 ? 5000 + random() % 70000 : random() % 60;
        bytes += std::string(length, static_cast<char>('a' + line % 26));
        bytes += line % 50 == 0 ? "\n" : "\r\n";
    }
    bytes += "last line without terminator";

    testing_support::TemporaryFolder folder;
    core::LineList list;
    list.load(testing_support::writeFile(folder / "deck.dat", bytes));
    for (int edit = 0; edit < 3000; ++edit) {
        const auto index = static_cast<std::int32_t>(random() % list.count());
        switch (edit % 4) {
        case 0:
            list.append(list.get(index));
            list.remove(index);
            break;
        case 1:
            list.put(index, list.get(static_cast<std::int32_t>(random() % list.count())));
            break;
        case 2:
            list.put(index, core::Text(std::string(random() % 9000, 'Z')));
            break;
        default:
            list.remove(index);
        }
    }
    list.save(folder / "saved.dat");
    EXPECT_EQ(testing_support::readFile(folder / "saved.dat"), testing_support::savedText(list));

    // Swapping every pair of lines leaves no two neighbours where the file had them.
    for (std::int32_t i = 0; i + 1 < list.count(); i += 2) {
        const core::Text first = list.get(i);
        list.put(i, list.get(i + 1));
        list.put(i + 1, first);
    }
    list.save(folder / "swapped.dat");
    EXPECT_EQ(testing_support::readFile(folder / "swapped.dat"), testing_support::savedText(list));
}

} // namespace
