// A load that runs out of memory must fail with std::bad_alloc and leave the deck in memory as it
// was, whether the file's buffer or the table of its lines is what does not fit.

#include "ChildProcess.h"
#include "DeckFixtures.h"
#include "ErrorReport.h"
#include "SanitizerBuild.h"
#include "TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace reliability {
namespace {

using testing_support::TemporaryFolder;
using testing_support::writeFile;

constexpr std::size_t kMiB = std::size_t{1} << 20;

std::size_t addressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoul(line.substr(7)) * 1024;
    }
    return 0;
}

// Loads the file in a child whose address space may grow by only headroom bytes, and reports
// what the load raised and whether the list still holds the deck it held before.
std::string loadWithLittleMemory(const std::filesystem::path& path, std::size_t headroom) {
    core::LineList deck;
    deck.assign(kOldDeckBytes);
    const std::string before = deck.text();
    const std::size_t used = addressSpaceInUse();
    if (used == 0)
        return "no VmSize";
    const rlimit addressSpace{used + headroom, used + headroom};
    if (::setrlimit(RLIMIT_AS, &addressSpace) != 0)
        return "setrlimit failed";
    const std::string raised = errorRaisedBy([&] { deck.load(path); });
    return raised + (deck.text() == before ? ", deck kept" : ", deck changed");
}

TEST(LoadWithoutEnoughMemory, FailsWithBadAllocAndKeepsTheDeck) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "address-space limits need a build without AddressSanitizer";

    TemporaryFolder folder;
    constexpr std::size_t kHeadroom = 64 * kMiB;

    // A sparse file: its buffer alone is far past the limit, at no cost on the disk.
    const auto huge = folder / "huge.dat";
    writeFile(huge, "");
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(1024 * kMiB)), 0);
    // Line ends only: the buffer fits, the eight bytes kept per line do not.
    const auto manyLines = folder / "many-lines.dat";
    writeFile(manyLines, std::string(16 * kMiB, '\n'));

    for (const auto& path : {huge, manyLines}) {
        SCOPED_TRACE(path.filename().string());
        const ChildOutcome outcome =
            runInChild([&] { return loadWithLittleMemory(path, kHeadroom); });
        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.signal, 0);
        EXPECT_EQ(outcome.report, "bad_alloc, deck kept");
    }
}

} // namespace
} // namespace reliability
