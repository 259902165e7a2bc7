// Figures for the drill's commands on a deck of a million cards (about 100 MB), beside the load
// of the same deck: the advance must not depend on the deck's size, the memorised command may
// cost a few moves of the list's entries, and the swap about two passes over the lines.

#include "FakeDialogs.h"
#include "core/LineList.h"
#include "drill/Drill.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// The open dialog always hands over the deck; every question is answered Yes.
testing_support::FakeDialogs answeringDialogs(const std::filesystem::path& deck) {
    testing_support::FakeDialogs dialogs;
    dialogs.standingOpenAnswer = deck;
    dialogs.standingMessageAnswer = drill::IDYES;
    return dialogs;
}

// The deck files, written once per size into the temporary folder and removed at exit.
class SyntheticDecks {
public:
    ~SyntheticDecks() {
        for (const auto& [cards, path] : paths_) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    }

    const std::filesystem::path& withCards(int cards) {
        auto found = paths_.find(cards);
        if (found != paths_.end())
            return found->second;
        const auto path =
            std::filesystem::temp_directory_path() /
            ("drill-bench-" + std::to_string(::getpid()) + "-" + std::to_string(cards) + ".dat");
        std::ofstream out(path, std::ios::binary);
        out << "Synthetic deck\r\n" << cards << "\r\n12\r\n";
        std::string card;
        for (int number = 1; number <= cards; ++number) {
            card.clear();
            const std::string id = std::to_string(number);
            card += "Question " + id + ": how do you say this sentence pattern?\r\n";
            card += "Answer " + id + ": this is how it is said.\r\n";
            card += "Explanation " + id + ".\r\n";
            out << card;
        }
        return paths_.emplace(cards, path).first->second;
    }

private:
    std::map<int, std::filesystem::path> paths_;
};

SyntheticDecks decks;

struct LoadedDrill {
    explicit LoadedDrill(int cards)
        : dialogs(answeringDialogs(decks.withCards(cards)))
        , drill(std::make_shared<core::SharedDeck>(), dialogs, random,
                [] { return std::int64_t{0}; }) {
        drill.YomikomiClick();
    }

    testing_support::FakeDialogs dialogs;
    drill::LinearRandom random;
    drill::Drill drill;
};

void BM_LoadLineList(benchmark::State& state) {
    const auto& path = decks.withCards(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        core::LineList lines;
        lines.load(path);
        benchmark::DoNotOptimize(lines.count());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// The load command: read, split, choose the screen's encoding, show the header triple.
void BM_LoadCommand(benchmark::State& state) {
    const auto& path = decks.withCards(static_cast<int>(state.range(0)));
    testing_support::FakeDialogs dialogs = answeringDialogs(path);
    drill::LinearRandom random;
    drill::Drill drill(std::make_shared<core::SharedDeck>(), dialogs, random,
                       [] { return std::int64_t{0}; });
    for (auto _ : state)
        drill.YomikomiClick();
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void BM_Next(benchmark::State& state) {
    LoadedDrill loaded(static_cast<int>(state.range(0)));
    for (auto _ : state)
        loaded.drill.SusumeruClick();
}

void BM_NextInRandomOrder(benchmark::State& state) {
    LoadedDrill loaded(static_cast<int>(state.range(0)));
    loaded.drill.N4Click();
    for (auto _ : state)
        loaded.drill.SusumeruClick();
}

// Card 1 marked memorised again and again: its triple goes to the end of the deck.
void BM_MemoriseNearTheFront(benchmark::State& state) {
    const auto cards = static_cast<int>(state.range(0));
    LoadedDrill loaded(cards);
    loaded.drill.SusumeruClick();
    for (auto _ : state) {
        loaded.drill.SakujoClick();
        // Once every card is marked the deck is loaded afresh, so each round moves a triple
        // rather than finding none.
        if (loaded.drill.state().Remaining == 0) {
            state.PauseTiming();
            loaded.drill.YomikomiClick();
            loaded.drill.SusumeruClick();
            state.ResumeTiming();
        }
    }
}

void BM_SwapEveryCard(benchmark::State& state) {
    LoadedDrill loaded(static_cast<int>(state.range(0)));
    for (auto _ : state)
        loaded.drill.Button6Click();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

constexpr int kSmallDeck = 1'000;
constexpr int kLargeDeck = 1'000'000;

BENCHMARK(BM_LoadLineList)->Arg(kLargeDeck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCommand)->Arg(kLargeDeck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Next)->Arg(kSmallDeck)->Arg(kLargeDeck);
BENCHMARK(BM_NextInRandomOrder)->Arg(kSmallDeck)->Arg(kLargeDeck);
BENCHMARK(BM_MemoriseNearTheFront)->Arg(kSmallDeck)->Arg(kLargeDeck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwapEveryCard)->Arg(kSmallDeck)->Arg(kLargeDeck)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
