#include "review/ComputerName.h"

#include "TemporaryFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace review;
using testing_support::TemporaryFolder;
using testing_support::writeFile;

// Without a machine id the name kept in the configuration folder is used; whatever stands in its
// place, the name comes at once, is the same on every run, and what stands there is left alone.
TEST(ComputerNameTest, AKeptNameThatIsNotAFileIsLeftAloneAndTheNameStaysTheSame) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& file)> put;
    };
    const Case cases[] = {
        {"a pipe", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
        {"a link to /dev/zero",
         [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); }},
        {"a huge file", [](const auto& file) { writeFile(file, std::string(100000, 'a')); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        TemporaryFolder folder;
        const std::filesystem::path machineId = folder / "machine-id";
        ASSERT_EQ(::mkfifo(machineId.c_str(), 0644), 0); // not read either: no writer comes
        const std::filesystem::path kept = folder / "pelnaro-computer-name";
        row.put(kept);
        const auto before = std::filesystem::symlink_status(kept).type();

        std::string problem;
        const std::string name = computerName(machineId, folder.path(), 1000, &problem);
        EXPECT_EQ(computerName(machineId, folder.path(), 1000), name);
        EXPECT_NE(computerName(machineId, folder.path(), 1001), name);
        EXPECT_EQ(name.size(), 16u);
        EXPECT_NE(problem.find(kept.string()), std::string::npos) << problem;
        EXPECT_EQ(std::filesystem::symlink_status(kept).type(), before);
    }
}

TEST(ComputerNameTest, TheMachineIdGivesTheNameAndAMissingOneAKeptRandomName) {
    TemporaryFolder folder;
    writeFile(folder / "machine-id", "0123456789abcdef0123456789abcdef\r\n");
    const std::string fromId = computerName(folder / "machine-id", folder.path(), 1000);
    writeFile(folder / "machine-id", "0123456789abcdef0123456789abcdef\n");
    EXPECT_EQ(computerName(folder / "machine-id", folder.path(), 1000), fromId);
    EXPECT_FALSE(std::filesystem::exists(folder / "pelnaro-computer-name"));

    const std::string made = computerName(folder / "none", folder.path(), 1000);
    EXPECT_NE(made, fromId);
    EXPECT_EQ(computerName(folder / "none", folder.path(), 1000), made);
    EXPECT_EQ(testing_support::readFile(folder / "pelnaro-computer-name"), made + '\n');
}

} // namespace
