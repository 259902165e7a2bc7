// The parameters chosen for a history folder: each computer writes its own file, the latest
// choice among them is in force, and a file that is not a sound choice is never taken.
#include "review/ParameterStore.h"

#include "SimulatedLearner.h"
#include "TemporaryFolder.h"
#include "review/History.h"
#include "review/IsoTime.h"
#include "review/ScheduleCache.h"
#include "review/Statistics.h"
#include "review/StatisticsReading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace review;
using testing_support::TemporaryFolder;
using testing_support::writeFile;

FsrsParameters slowForgetter() {
    FsrsParameters w = kDefaultParameters;
    w[2] = 20;
    w[20] = 0.5;
    return w;
}

ChosenParameters choice(const FsrsParameters& parameters, const char* time) {
    ChosenParameters chosen;
    chosen.parameters = parameters;
    chosen.chosenAt = parseIsoTime(time).value();
    chosen.reviews = 812;
    chosen.fittedLogLoss = 0.3125;
    chosen.defaultLogLoss = 0.34375;
    return chosen;
}

std::string fileOf(const std::string& time, const std::string& parameters) {
    return "chosen-at=" + time + "\nparameters=" + parameters + "\n";
}

TEST(ParameterStore, TheLatestChoiceAmongTheComputersIsInForce) {
    struct Case {
        const char* what;
        const char* fittedAt;
        const char* defaultsAt;
        bool fittedInForce;
    };
    for (const Case& c :
         {Case{"fitted later", "2025-12-18T10:00:00+09:00", "2025-12-01T10:00:00+09:00", true},
          Case{"back to the defaults later", "2025-12-01T10:00:00+09:00",
               "2025-12-18T10:00:00+09:00", false}}) {
        SCOPED_TRACE(c.what);
        const TemporaryFolder folder;
        saveParameters(folder.path(), "aaaa", choice(slowForgetter(), c.fittedAt));
        ChosenParameters defaults = choice(kDefaultParameters, c.defaultsAt);
        defaults.reviews = 0;
        saveParameters(folder.path(), "bbbb", defaults);
        const ParametersInForce inForce = loadParameters(folder.path());
        EXPECT_TRUE(inForce.problems.empty());
        EXPECT_EQ(inForce.chosen.fitted(), c.fittedInForce);
        if (c.fittedInForce) {
            EXPECT_EQ(inForce.chosen.parameters, slowForgetter());
            EXPECT_EQ(inForce.chosen.reviews, 812);
            EXPECT_EQ(inForce.chosen.fittedLogLoss, 0.3125);
            EXPECT_EQ(inForce.chosen.defaultLogLoss, 0.34375);
        }
        EXPECT_EQ(inForce.chosen.chosenAt,
                  parseIsoTime(c.fittedInForce ? c.fittedAt : c.defaultsAt).value());
    }
}

TEST(ParameterStore, NothingChosenIsTheDefaultsQuietly) {
    const TemporaryFolder folder;
    for (const std::filesystem::path& history : {folder / "missing", folder.path()}) {
        const ParametersInForce inForce = loadParameters(history);
        EXPECT_TRUE(inForce.problems.empty());
        EXPECT_FALSE(inForce.chosen.fitted());
        EXPECT_EQ(inForce.chosen.chosenAt, 0);
    }
}

// A file that is not a sound choice is reported and passed over: an older sound choice on
// another computer is then in force, and with none the defaults.
TEST(ParameterStore, AnUnsoundFileIsNeverTaken) {
    const std::string sound = parametersText(slowForgetter());
    std::string outside = parametersText(kDefaultParameters);
    outside.replace(0, outside.find(','), "150"); // w0 past 100
    struct Case {
        const char* what;
        std::string contents;
        const char* reason;
    };
    for (const Case& c : {
             Case{"out of bounds", fileOf("2025-12-18T10:00:00Z", outside), "範囲"},
             Case{"twenty numbers",
                  fileOf("2025-12-18T10:00:00Z", sound.substr(0, sound.rfind(','))), "21 個"},
             Case{"no time", "parameters=" + sound + "\n", "chosen-at"},
             Case{"an unreadable time", fileOf("yesterday", sound), "1 行目の値"},
             Case{"no parameters", "chosen-at=2025-12-18T10:00:00Z\n", "parameters"},
             Case{"an unknown key", fileOf("2025-12-18T10:00:00Z", sound) + "decay=0.5\n",
                  "3 行目の名前"},
             Case{"a line without =", fileOf("2025-12-18T10:00:00Z", sound) + "garbage\n",
                  "3 行目"},
             Case{"a negative count", fileOf("2025-12-18T10:00:00Z", sound) + "reviews=-4\n",
                  "3 行目の値"},
             Case{"too large", std::string(20000, '#'), "大きすぎる"},
         }) {
        SCOPED_TRACE(c.what);
        for (const bool olderElsewhere : {false, true}) {
            const TemporaryFolder folder;
            writeFile(parametersFileOf(folder.path(), "bad"), c.contents);
            if (olderElsewhere)
                saveParameters(folder.path(), "good",
                               choice(slowForgetter(), "2025-01-01T10:00:00Z"));
            const ParametersInForce inForce = loadParameters(folder.path());
            ASSERT_EQ(inForce.problems.size(), 1u);
            EXPECT_NE(inForce.problems[0].find("parameters-bad.conf"), std::string::npos);
            EXPECT_NE(inForce.problems[0].find(c.reason), std::string::npos) << inForce.problems[0];
            EXPECT_EQ(inForce.chosen.fitted(), olderElsewhere);
        }
    }
}

// A computer whose clock runs ahead cannot keep its choice in force over every later one.
TEST(ParameterStore, AChoiceFromTheFutureIsNotTaken) {
    const TemporaryFolder folder;
    saveParameters(folder.path(), "ahead", choice(slowForgetter(), "2027-06-01T10:00:00Z"));
    for (const auto& [now, taken] :
         {std::pair{"2027-05-31T10:00:01Z", true}, std::pair{"2027-05-31T09:59:59Z", false}}) {
        SCOPED_TRACE(now);
        const ParametersInForce inForce = loadParameters(folder.path(), parseIsoTime(now).value());
        EXPECT_EQ(inForce.chosen.fitted(), taken);
        EXPECT_EQ(inForce.problems.size(), taken ? 0u : 1u);
    }
}

// What a sync tool may leave in a file's place can neither hang the reading nor be taken.
TEST(ParameterStore, APipeOrAFolderInAFilesPlaceIsPassedOver) {
    const TemporaryFolder folder;
    ASSERT_EQ(::mkfifo(parametersFileOf(folder.path(), "pipe").c_str(), 0644), 0);
    std::filesystem::create_directory(parametersFileOf(folder.path(), "folder"));
    const ParametersInForce inForce = loadParameters(folder.path());
    EXPECT_EQ(inForce.problems.size(), 2u);
    EXPECT_FALSE(inForce.chosen.fitted());
}

// The history is the *.tsv files: the parameters beside them are no history line gone wrong.
TEST(ParameterStore, TheHistoryReaderLeavesTheFilesAlone) {
    const TemporaryFolder folder;
    saveParameters(folder.path(), "aaaa", choice(slowForgetter(), "2025-12-18T10:00:00Z"));
    const MergedHistory history = readHistory(folder.path());
    EXPECT_TRUE(history.problems.empty());
    EXPECT_TRUE(history.reviews.empty());
}

// The statistics, in the window and on the command line, schedule with the choice in force and
// name it; nothing chosen, they are as they always were.
TEST(ParameterStore, TheStatisticsUseTheChoiceAndNameIt) {
    const TemporaryFolder folder;
    const std::filesystem::path deckPath = folder / "deck.dat";
    const core::LineList deck = testing_support::simulatedDeck(40);
    testing_support::writeSimulatedHistory(deckPath, deck);
    const Seconds now = testing_support::kSimulationStart + 380 * 86'400;
    const auto dueWith = [&](const FsrsParameters& parameters) {
        Schedule schedule =
            openSchedule(deck, deckPath, Fsrs(0.9, parameters), folder / "check-cache");
        return computeStatistics(schedule, {}, now, 0.9).duePerDay;
    };
    ASSERT_NE(dueWith(slowForgetter()), dueWith(kDefaultParameters));
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "chosen" : "nothing chosen");
        if (chosen)
            saveParameters(historyFolderOf(deckPath), "aaaa",
                           choice(slowForgetter(), "2025-12-01T12:00:00Z"));
        std::vector<std::string> problems;
        const Statistics read =
            readStatistics(deck, deckPath, now, folder / "cache", 0.9, problems);
        EXPECT_TRUE(problems.empty());
        EXPECT_EQ(read.duePerDay, dueWith(chosen ? slowForgetter() : kDefaultParameters));

        StatisticsReading reading([now] { return now; }, folder / "cache");
        reading.open(deck, deckPath, 0.9, {});
        std::optional<StatisticsJob> job = reading.takeJob();
        ASSERT_TRUE(job);
        ASSERT_TRUE(reading.opened(job->serial, job->run()));
        EXPECT_NE(reading.view().retention.find(
                      chosen ? "記憶のモデル: あなたの記録から求めた値（2025-12-01 に選択）"
                             : "記憶のモデル: 標準の値"),
                  std::string::npos)
            << reading.view().retention;
    }
}

} // namespace
