// Whatever the open dialog hands over, a load must neither hang nor take in bytes from
// something that is not a file: a folder, a pipe, a device or a file the user may not read
// raises the open error and leaves the deck in memory as it was.

#include "ChildProcess.h"
#include "DeckFixtures.h"
#include "ErrorReport.h"
#include "FakeDialogs.h"
#include "LineListBytes.h"
#include "RecordingRandom.h"
#include "drill/Drill.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reliability {
namespace {

using testing_support::FakeDialogs;

constexpr auto kNoHang = std::chrono::seconds(10);

std::string shown(const drill::ScreenText& text) {
    return text.before + text.bytes.str() + text.after;
}

// Everything of the window a failed load must leave as it was, in one comparable text.
std::string screenOf(const drill::Drill& drill) {
    const drill::CardView& view = drill.view();
    return shown(view.windowCaption.title) + " - " +
           view.windowCaption.file.value_or("(no file)").string() + "|" + shown(view.panel4) + "|" +
           shown(view.label4) + "|" + shown(view.nmon) + "|" + shown(view.label6) + "|" +
           shown(view.label9) + "|" + shown(view.label1);
}

// The load command as the user gives it: a deck is on show, the open dialog hands over path,
// the user answers Retry to the error once and then Cancel.
std::string loadThroughTheDrill(const std::filesystem::path& deckPath,
                                const std::filesystem::path& path) {
    FakeDialogs dialogs;
    RecordingRandom random;
    int fontSizeRequests = 0;
    drill::Drill drill(
        std::make_shared<core::SharedDeck>(), dialogs, random, [] { return std::int64_t{0}; },
        [&fontSizeRequests](int, int) { ++fontSizeRequests; });
    dialogs.openAnswers = {deckPath};
    drill.YomikomiClick();
    drill.SusumeruClick();
    const std::string deckBefore = testing_support::savedText(drill.state().Deck);
    const std::string screenBefore = screenOf(drill) + std::to_string(fontSizeRequests);

    dialogs.openPresets.clear();
    dialogs.openAnswers = {path, path};
    dialogs.messageAnswers = {drill::IDRETRY, drill::IDCANCEL};
    std::string report = errorRaisedBy([&] { drill.YomikomiClick(); }) + "\n";
    for (const auto& message : dialogs.messages)
        report +=
            message.caption + "|" + std::to_string(message.type) + "|" + shown(message.text) + "\n";
    for (const auto& preset : dialogs.openPresets)
        report += "preset " + preset.string() + "\n";
    report += "file name " + drill.state().FileName.string() + "\n";
    report += testing_support::savedText(drill.state().Deck) == deckBefore ? "deck kept, "
                                                                           : "deck changed, ";
    report += screenOf(drill) + std::to_string(fontSizeRequests) == screenBefore ? "screen kept"
                                                                                 : "screen changed";
    return report;
}

std::string loadIntoADeck(const std::filesystem::path& path) {
    core::LineList deck;
    testing_support::assignBytes(deck, kOldDeckBytes);
    const std::string raised = errorRaisedBy([&] { deck.load(path); });
    return raised +
           (testing_support::savedText(deck) == kOldDeckBytes ? ", deck kept" : ", deck changed");
}

class LoadOfSomethingNotADeck : public ::testing::Test {
protected:
    void expectOpenError(const std::filesystem::path& path,
                         Privileges privileges = Privileges::Keep) {
        const ChildOutcome outcome =
            runInChild([&] { return loadIntoADeck(path); }, privileges, kNoHang);
        ASSERT_TRUE(outcome.finished) << "the load hung";
        EXPECT_EQ(outcome.report, openErrorFor(path) + ", deck kept");

        writeFile(folder / "good.dat", kOldDeckBytes);
        const ChildOutcome throughDrill = runInChild(
            [&] { return loadThroughTheDrill(folder / "good.dat", path); }, privileges, kNoHang);
        ASSERT_TRUE(throughDrill.finished) << "the load command hung";
        const std::string message = "ok|5|" + openMessageFor(path) + "\n";
        EXPECT_EQ(throughDrill.report, "none\n" + message + message + "preset " +
                                           (folder / "good.dat").string() + "\npreset " +
                                           path.string() + "\nfile name " + path.string() +
                                           "\ndeck kept, screen kept");
    }

    TemporaryFolder folder;
};

TEST_F(LoadOfSomethingNotADeck, FolderOrDevice) {
    std::filesystem::create_directory(folder / "folder.dat");
    std::filesystem::create_symlink("/dev/zero", folder / "zero.dat");
    for (const auto& path : {folder / "folder.dat", std::filesystem::path("/dev/zero"),
                             std::filesystem::path("/dev/null"), folder / "zero.dat"}) {
        SCOPED_TRACE(path.string());
        expectOpenError(path);
    }
}

TEST_F(LoadOfSomethingNotADeck, PipeWithOrWithoutAWriter) {
    const auto fifo = folder / "pipe.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    expectOpenError(fifo);

    // A writer that holds the pipe open and never writes: a blocking read would wait forever.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    expectOpenError(fifo);
    ::close(writer);
}

TEST_F(LoadOfSomethingNotADeck, FileTheUserMayNotRead) {
    // Root reads any file, so the load runs as an ordinary user.
    for (const mode_t mode : {0000u, 0200u, 0300u}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const auto path = folder / "secret.dat";
        std::filesystem::remove(path);
        writeFile(path, "secret\r\n1\r\n12\r\n", mode);
        expectOpenError(path, Privileges::DropRootToNobody);
    }
}

TEST_F(LoadOfSomethingNotADeck, MissingFileOrFolder) {
    for (const auto& path :
         {folder / "missing.dat", folder / "missing" / "deck.dat", std::filesystem::path("")}) {
        SCOPED_TRACE(path.string());
        expectOpenError(path);
    }
}

} // namespace
} // namespace reliability
