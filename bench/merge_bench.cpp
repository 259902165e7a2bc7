// Two conflict copies of a synthetic deck of a million cards merged card by card, as
// `pelnaro-deck merge` does before it saves: both files read, the history read, the merge. Held
// against reading both files as the drill loads a deck. Each side memorised 10,000 cards; the
// copy also edited 1,000 (with their carry lines) and added 1,000. The ratios are printed at the
// end.
#include "DrillLoad.h"
#include "FastestRuns.h"
#include "SyntheticDeck.h"
#include "app/DeckFile.h"
#include "app/DeckMerge.h"
#include "core/Decimal.h"
#include "core/DeckLayout.h"
#include "core/SafeFile.h"
#include "review/History.h"
#include "review/HistoryLine.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace layout = core::deck_layout;

constexpr int kCards = 1'000'000;
constexpr int kMemorisedEachSide = 10'000;
constexpr int kEdited = 1'000;
constexpr int kAdded = 1'000;
constexpr int kRepetitions = 3;
constexpr review::Seconds kParted = 1'767'600'000;

// The deck, its conflict copy and the history beside them, in a folder removed at the end.
class TwoCopies {
public:
    TwoCopies() {
        char name[] = "/tmp/pelnaro-merge-XXXXXX";
        if (::mkdtemp(name) == nullptr)
            std::abort();
        folder_ = name;
        const std::string base = bench::syntheticDeck(kCards);
        core::LineList here;
        auto buffer = std::shared_ptr<char[]>(new char[base.size()]);
        std::copy(base.begin(), base.end(), buffer.get());
        here.assign(buffer, base.size());
        core::LineList there = here;
        std::string history(review::kHistoryHeader);
        history += '\n';
        review::Seconds time = kParted;
        // 記憶完了 on the first cards here and on the next ones there.
        memorise(here, 0, history, time);
        memorise(there, kMemorisedEachSide, history, time);
        for (int card = 0; card < kEdited; ++card) {
            const std::int32_t line = layout::lineOfCell(card * 97, 0);
            const core::Text before = there.get(line);
            there.put(line, core::Text(before.str() + " (edited)"));
            const std::string_view answer = there.peek(line + 1);
            review::Carry carry{{++time, review::identityOf(before.view(), answer),
                                 review::identityOf(there.peek(line), answer)},
                                review::randomReviewId()};
            history += review::formatLine(carry) + '\n';
        }
        const std::int32_t unlearned = core::parseDecimal(there.peek(layout::kCountLine));
        std::vector<core::Text> added;
        for (int card = 0; card < kAdded; ++card) {
            added.emplace_back("added question " + std::to_string(card));
            added.emplace_back("added answer");
            added.emplace_back("");
        }
        there.insert(layout::firstLineOfCard(unlearned), added);
        there.put(layout::kCountLine, core::Text(core::formatDecimal(unlearned + kAdded)));
        here.save(deck(), core::LineList::Flush::No);
        there.save(copy(), core::LineList::Flush::No);
        std::filesystem::create_directories(review::historyFolderOf(deck()));
        core::replaceFileContents(review::historyFolderOf(deck()) / "reviews-a.tsv", history.data(),
                                  history.size(), core::FlushToDisk::No);
    }
    ~TwoCopies() {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    std::filesystem::path deck() const { return folder_ / "deck.dat"; }
    std::filesystem::path copy() const {
        return folder_ / "deck.sync-conflict-20260106-080000-ABCDEF7.dat";
    }

private:
    static void memorise(core::LineList& lines, std::int32_t from, std::string& history,
                         review::Seconds& time) {
        std::int32_t unlearned = core::parseDecimal(lines.peek(layout::kCountLine));
        const std::int32_t cards = layout::cardCount(lines.count());
        for (int done = 0; done < kMemorisedEachSide; ++done) {
            const std::int32_t line = layout::firstLineOfCard(from + done);
            review::Review review;
            review.time = ++time;
            review.card = review::identityOf(lines.peek(line), lines.peek(line + 1));
            review.id = review::randomReviewId();
            history += review::formatLine(review) + '\n';
        }
        // Each memorised card goes to the end, in the order memorised.
        std::vector<std::int32_t> order;
        for (std::int32_t card = 0; card < cards; ++card) {
            if (card < from || card >= from + kMemorisedEachSide)
                order.push_back(card);
        }
        for (std::int32_t card = from; card < from + kMemorisedEachSide; ++card)
            order.push_back(card);
        lines.reorder(layout::kHeaderLines, layout::kLinesPerCard, order);
        unlearned -= kMemorisedEachSide;
        lines.put(layout::kCountLine, core::Text(core::formatDecimal(unlearned)));
    }

    std::filesystem::path folder_;
};

TwoCopies& scratch() {
    static TwoCopies instance;
    return instance;
}

void readBoth(benchmark::State& state) {
    for (auto _ : state) {
        bench::loadAsTheDrillDoes(scratch().deck());
        bench::loadAsTheDrillDoes(scratch().copy());
    }
}

app::DeckMerge mergeFiles() {
    const app::DeckFile deck = app::readDeckFile(scratch().deck());
    const app::DeckFile copy = app::readDeckFile(scratch().copy());
    const review::MergedHistory history =
        review::readHistory(review::historyFolderOf(scratch().deck()));
    return app::mergeDecks({deck.lines, deck.encoding}, {copy.lines, copy.encoding}, history);
}

void merge(benchmark::State& state) {
    for (auto _ : state) {
        const app::DeckMerge merged = mergeFiles();
        benchmark::DoNotOptimize(merged.lines.count());
    }
}

// The merge alone, on decks and a history already read.
void mergeRead(benchmark::State& state) {
    const app::DeckFile deck = app::readDeckFile(scratch().deck());
    const app::DeckFile copy = app::readDeckFile(scratch().copy());
    const review::MergedHistory history =
        review::readHistory(review::historyFolderOf(scratch().deck()));
    for (auto _ : state) {
        const app::DeckMerge merged =
            app::mergeDecks({deck.lines, deck.encoding}, {copy.lines, copy.encoding}, history);
        benchmark::DoNotOptimize(merged.lines.count());
    }
}

void printSummary(const bench::FastestRuns& figures) {
    std::printf("\nThe fastest of %d runs each:\n", kRepetitions);
    std::printf("  %-52s %7.2f, processor %.2f\n", "merge two copies / read both files",
                figures.milliseconds("merge") / figures.milliseconds("readBoth"),
                figures.cpuMilliseconds("merge") / figures.cpuMilliseconds("readBoth"));
    const double merge = figures.milliseconds("merge");
    std::printf("  %-52s %7.1f ms (under 1000)  %s\n", "merge two copies of a million cards", merge,
                merge < 1000 ? "holds" : "DOES NOT HOLD");
    std::printf("  %-52s %7.1f ms, processor %.1f ms\n", "  of which the merge itself",
                figures.milliseconds("mergeRead"), figures.cpuMilliseconds("mergeRead"));
    std::printf("  %-52s %7.1f ms, processor %.1f ms\n", "read both files",
                figures.milliseconds("readBoth"), figures.cpuMilliseconds("readBoth"));
    const app::DeckMerge merged = mergeFiles();
    std::printf("  counts: same %d, learned there %d, edited %d, added %d\n", merged.counts.same,
                merged.counts.learnedThere, merged.counts.edited, merged.counts.added);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("Writing two copies of a deck of %d cards...\n", kCards);
    scratch();
    const auto timed = [](const char* name, void (*function)(benchmark::State&)) {
        return bench::fastestWallClockRun(name, function, kRepetitions);
    };
    timed("readBoth", readBoth);
    timed("merge", merge)->Iterations(1);
    timed("mergeRead", mergeRead)->Iterations(1);
    bench::runAndSummarise(printSummary);
}
