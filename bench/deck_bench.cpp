// The deck editor's library on a synthetic deck of a million cards, against the plain work it is
// held to: opening against the drill's load, finding against a plain search of the file's
// bytes, import against reading the file, the memory of an open and of an imported deck against
// the file's size, a mostly-Japanese UTF-8 import against its read. The ratios are printed at
// the end.
#include "DrillLoad.h"
#include "FastestRuns.h"
#include "HeapInUse.h"
#include "SyntheticDeck.h"
#include "core/LineList.h"
#include "core/SafeFile.h"
#include "core/TextCodec.h"
#include "deck/Document.h"
#include "deck/Find.h"
#include "import/Import.h"
#include "import/ImportEncoding.h"
#include "import/ImportSource.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iconv.h>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace {

constexpr int kCards = 1'000'000;
constexpr int kRepetitions = 7;
// One card in this many has the word the find benchmark looks for.
constexpr int kFindSpacing = 10'000;
constexpr std::string_view kFoundWord = "pelnaro";
constexpr int kScreenRows = 40;

// The same cards as a tab-separated file: question, answer, explanation a row.
std::string tsvOf(const std::string& deck) {
    std::string tsv;
    tsv.reserve(deck.size());
    const std::vector<core::LineSpan> lines = core::splitLines(deck);
    for (std::size_t line = 3; line + 2 < lines.size(); line += 3) {
        for (std::size_t column = 0; column < 3; ++column) {
            tsv.append(deck, lines[line + column].offset, lines[line + column].length);
            tsv += column == 2 ? '\n' : '\t';
        }
    }
    return tsv;
}

// The same rows as UTF-8 that is mostly Japanese: the questions in kana, the explanations in
// kanji and kana that Shift-JIS holds, so the import looks up every character.
std::string japaneseTsvOf(const std::string& tsv) {
    static constexpr std::string_view kPool = "日本語の文法を覚えるための説明です動詞名詞形容詞"
                                              "副詞助詞が主語目的語補語関係代名詞仮定法過去完了";
    std::vector<std::string_view> characters;
    for (std::size_t at = 0; at < kPool.size(); at += 3)
        characters.push_back(kPool.substr(at, 3));
    std::mt19937 random(5678);
    std::string japanese;
    japanese.reserve(tsv.size() * 3 / 2);
    std::size_t rowStart = 0;
    while (rowStart < tsv.size()) {
        const std::size_t rowEnd = tsv.find('\n', rowStart);
        const std::size_t lastTab = tsv.rfind('\t', rowEnd);
        japanese +=
            core::decodeToUtf8(std::string_view(tsv).substr(rowStart, lastTab + 1 - rowStart),
                               core::TextEncoding::ShiftJis);
        for (std::size_t i = 0, length = 15 + random() % 10; i < length; ++i)
            japanese += characters[random() % characters.size()];
        japanese += '\n';
        rowStart = rowEnd + 1;
    }
    return japanese;
}

class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelnaro-deck-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        folder_ = pattern;
        const std::string deck = bench::syntheticDeck(kCards, kFoundWord, kFindSpacing);
        deckSize_ = deck.size();
        write(this->deck(), deck);
        const std::string tsvText = tsvOf(deck);
        write(tsv(), tsvText);
        write(japaneseTsv(), japaneseTsvOf(tsvText));
    }
    ~Scratch() { std::filesystem::remove_all(folder_); }

    std::filesystem::path deck() const { return folder_ / "deck.dat"; }
    std::filesystem::path tsv() const { return folder_ / "cards.tsv"; }
    std::filesystem::path japaneseTsv() const { return folder_ / "japanese.tsv"; }
    std::size_t deckSize() const { return deckSize_; }

private:
    static void write(const std::filesystem::path& path, const std::string& bytes) {
        core::replaceFileContents(path, bytes.data(), bytes.size(), core::FlushToDisk::No);
    }

    std::filesystem::path folder_;
    std::size_t deckSize_ = 0;
};

Scratch& scratch() {
    static Scratch instance;
    return instance;
}

deck::Document& openDeck() {
    static deck::Document document = deck::Document::open(scratch().deck());
    return document;
}

void drillLoad(benchmark::State& state) {
    for (auto _ : state)
        bench::loadAsTheDrillDoes(scratch().deck());
}

void editorOpen(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(deck::Document::open(scratch().deck()).cardCount());
}

// The heap an import holds at its peak, when the preview becomes a deck, against the TSV's size.
void memoryOfAnImport(benchmark::State& state) {
    double ratio = 0;
    for (auto _ : state) {
        const std::size_t before = bench::heapInUse();
        core::FileBytes file = core::readWholeFile(scratch().tsv());
        const std::size_t size = file.size;
        auto preview = imports::ImportPreview::parse(std::move(file));
        const deck::Document document = deck::Document::fromImport(std::move(preview), "cards");
        ratio = static_cast<double>(bench::heapInUse() - before) / static_cast<double>(size);
    }
    state.counters["heldPerFileByte"] = ratio;
}

void memoryOfAnOpenDeck(benchmark::State& state) {
    double ratio = 0;
    for (auto _ : state) {
        const std::size_t before = bench::heapInUse();
        const deck::Document document = deck::Document::open(scratch().deck());
        ratio = static_cast<double>(bench::heapInUse() - before) /
                static_cast<double>(scratch().deckSize());
    }
    state.counters["heldPerFileByte"] = ratio;
}

// A screenful of rows, decoded as the table shows them, at spread places in the deck.
void decodeAScreen(benchmark::State& state) {
    const deck::Document& document = openDeck();
    std::int32_t top = 0;
    for (auto _ : state) {
        top = (top + 99'991) % (document.cardCount() - kScreenRows);
        for (std::int32_t row = top; row < top + kScreenRows; ++row) {
            for (int column = 0; column < deck::kColumnCount; ++column)
                benchmark::DoNotOptimize(
                    document.cellText({row, static_cast<deck::Column>(column)}));
        }
    }
}

// From one match to the next: kFindSpacing cards apart.
void findNext(benchmark::State& state) {
    const deck::Document& document = openDeck();
    deck::Cell from{0, deck::Column::Question};
    for (auto _ : state) {
        const auto found = deck::findCell(document, from, "PELNARO", deck::FindDirection::Forward);
        from = *found;
    }
}

// The whole deck without a match, the longest a find can take.
void findNothing(benchmark::State& state) {
    const deck::Document& document = openDeck();
    for (auto _ : state)
        benchmark::DoNotOptimize(deck::findCell(document, {0, deck::Column::Question}, "QQQQQQQQQQ",
                                                deck::FindDirection::Forward));
}

// Baseline for a find: memmem over the bytes the find above passes, the whole file.
void memmemTheFile(benchmark::State& state) {
    const std::string_view text = openDeck().lines().readText();
    for (auto _ : state)
        benchmark::DoNotOptimize(::memmem(text.data(), text.size(), "QQQQQQQQQQ", 10));
}

void editACell(benchmark::State& state) {
    deck::Document& document = openDeck();
    std::int32_t row = 0;
    for (auto _ : state) {
        row = (row + 99'991) % document.cardCount();
        document.setCell({row, deck::Column::Answer}, "an answer typed by the user");
    }
    while (document.canUndo())
        document.undo();
}

// The least favourable move: a card near the front to the end of the deck, which moves every
// card's entry behind it, and back by undo.
void moveAcrossTheBoundaryAndUndo(benchmark::State& state) {
    deck::Document& document = openDeck();
    for (auto _ : state) {
        document.moveToLearned({3});
        document.undo();
    }
}

// Processor time of this process, in milliseconds: the edits below run on one thread.
double processorMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::vector<std::int32_t> everyOtherRow(const deck::Document& document) {
    std::vector<std::int32_t> rows;
    for (std::int32_t row = 0; row < document.cardCount(); row += 2)
        rows.push_back(row);
    return rows;
}

std::vector<std::int32_t> allRows(const deck::Document& document) {
    std::vector<std::int32_t> rows(static_cast<std::size_t>(document.cardCount()));
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows[row] = static_cast<std::int32_t>(row);
    return rows;
}

// A command on a selection of the whole deck, then its undo and its redo, each timed on its own
// (counters "edit", "undo" and "redo", processor milliseconds); the deck is left as it was.
void timeBulkEdit(benchmark::State& state, deck::Document& document,
                  const std::function<void(deck::Document&)>& edit) {
    for (auto _ : state) {
        const double start = processorMilliseconds();
        edit(document);
        const double edited = processorMilliseconds();
        document.undo();
        const double undone = processorMilliseconds();
        document.redo();
        const double redone = processorMilliseconds();
        state.counters["edit"] = edited - start;
        state.counters["undo"] = undone - edited;
        state.counters["redo"] = redone - undone;
        state.PauseTiming();
        document.undo();
        state.ResumeTiming();
    }
}

// Select all, 記憶完了にする: the whole unlearned block moves behind the learned cards.
void memoriseAll(benchmark::State& state) {
    deck::Document& document = openDeck();
    const std::vector<std::int32_t> rows = allRows(document);
    timeBulkEdit(state, document, [&](deck::Document& d) { d.moveToLearned(rows); });
}

// Every other card, the most scattered selection there is.
void memoriseEveryOther(benchmark::State& state) {
    deck::Document& document = openDeck();
    const std::vector<std::int32_t> rows = everyOtherRow(document);
    timeBulkEdit(state, document, [&](deck::Document& d) { d.moveToLearned(rows); });
}

void unlearnEveryOther(benchmark::State& state) {
    deck::Document& document = openDeck();
    document.moveToLearned(allRows(document));
    const std::vector<std::int32_t> rows = everyOtherRow(document);
    timeBulkEdit(state, document, [&](deck::Document& d) { d.moveToUnlearned(rows); });
    document.undo();
}

void deleteAll(benchmark::State& state) {
    deck::Document& document = openDeck();
    const std::vector<std::int32_t> rows = allRows(document);
    timeBulkEdit(state, document, [&](deck::Document& d) { d.deleteRows(rows); });
}

void deleteEveryOther(benchmark::State& state) {
    deck::Document& document = openDeck();
    const std::vector<std::int32_t> rows = everyOtherRow(document);
    timeBulkEdit(state, document, [&](deck::Document& d) { d.deleteRows(rows); });
}

// Baseline for the bulk edits: the same rearrangement done plainly, every other card's three
// line entries put behind the others with std::stable_partition over a table of the deck's size.
void partitionTheCards(benchmark::State& state) {
    using Card = std::array<std::uint64_t, deck::kColumnCount>;
    std::vector<Card> cards(static_cast<std::size_t>(openDeck().cardCount()));
    for (std::size_t i = 0; i < cards.size(); ++i)
        cards[i] = {i, i, i};
    for (auto _ : state) {
        std::stable_partition(cards.begin(), cards.end(),
                              [](const Card& card) { return card[0] % 2 == 1; });
        benchmark::DoNotOptimize(cards.data());
        state.PauseTiming();
        std::sort(cards.begin(), cards.end());
        state.ResumeTiming();
    }
}

// Baseline for import: the TSV file read whole.
void readTheTsv(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(core::readWholeFile(scratch().tsv()).size);
}

void importTheTsv(benchmark::State& state) {
    for (auto _ : state) {
        auto preview = imports::importSource(scratch().tsv());
        benchmark::DoNotOptimize(
            deck::Document::fromImport(std::move(preview), "cards").cardCount());
    }
}

void readTheJapaneseTsv(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(core::readWholeFile(scratch().japaneseTsv()).size);
}

void importTheJapaneseTsv(benchmark::State& state) {
    for (auto _ : state) {
        auto preview = imports::importSource(scratch().japaneseTsv());
        benchmark::DoNotOptimize(
            deck::Document::fromImport(std::move(preview), "cards").cardCount());
    }
}

// What the user waits for before the preview shows: the table read and taken apart, its cards
// found and checked; the new deck is not made yet.
void previewTheJapaneseTsv(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(imports::importSource(scratch().japaneseTsv()).cardCount());
}

// A new deck from a table whose every character Shift-JIS holds is Shift-JIS: its text
// converted by the table the import uses, against iconv converting the same bytes in one call.
void toShiftJisTheJapaneseTsv(benchmark::State& state) {
    const core::FileBytes file = core::readWholeFile(scratch().japaneseTsv());
    const std::unique_ptr<char[]> out(new char[file.size + 1]);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            core::writeShiftJis(std::string_view(file.data.get(), file.size), out.get()));
}

void iconvTheJapaneseTsv(benchmark::State& state) {
    const core::FileBytes file = core::readWholeFile(scratch().japaneseTsv());
    const std::unique_ptr<char[]> out(new char[file.size]);
    const iconv_t converter = ::iconv_open("CP932", "UTF-8");
    for (auto _ : state) {
        char* in = const_cast<char*>(file.data.get());
        std::size_t inLeft = file.size;
        char* to = out.get();
        std::size_t outLeft = file.size;
        ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(::iconv(converter, &in, &inLeft, &to, &outLeft));
    }
    ::iconv_close(converter);
}

// The part of an import that checks every character (decodes, and has a Shift-JIS code), on
// the file already read.
void scanCharacters(benchmark::State& state, const std::filesystem::path& path) {
    const core::FileBytes file = core::readWholeFile(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            imports::scanCharacters(std::string_view(file.data.get(), file.size), false, true));
}

void charactersOfTheTsv(benchmark::State& state) {
    scanCharacters(state, scratch().tsv());
}

void charactersOfTheJapaneseTsv(benchmark::State& state) {
    scanCharacters(state, scratch().japaneseTsv());
}

void printRatio(const bench::FastestRuns& figures, const char* what, const std::string& ours,
                const std::string& baseline, double limit) {
    const double cpu = figures.cpuMilliseconds(ours) / figures.cpuMilliseconds(baseline);
    std::printf("  %-52s %6.2f  (at most %.1f)  %-13s wall %6.2f\n", what, cpu, limit,
                cpu <= limit ? "holds" : "DOES NOT HOLD",
                figures.milliseconds(ours) / figures.milliseconds(baseline));
}

void printFrame(const bench::FastestRuns& figures, const char* what, const std::string& name) {
    const double cpu = figures.cpuMilliseconds(name);
    std::printf("  %-52s %6.3f ms (under 16)  %-13s wall %6.3f ms\n", what, cpu,
                cpu < 16 ? "holds" : "DOES NOT HOLD", figures.milliseconds(name));
}

void printBulkEdit(const bench::FastestRuns& figures, const char* what, const std::string& name) {
    const double baseline = figures.cpuMilliseconds("partitionTheCards");
    for (const char* phase : {"edit", "undo", "redo"}) {
        const double cpu = figures.counter(name, phase);
        std::printf("  %-40s %-4s %7.1f ms (under 1000)  %-13s %5.1f x the partition\n", what,
                    phase, cpu, cpu < 1000 ? "holds" : "DOES NOT HOLD", cpu / baseline);
    }
}

void printSummary(const bench::FastestRuns& figures) {
    std::printf("\nProcessor time of the fastest of %d runs each, wall-clock time beside it:\n",
                kRepetitions);
    printRatio(figures, "open in the editor / the drill's load", "editorOpen", "drillLoad", 2.0);
    const double memory = figures.counter("memory", "heldPerFileByte");
    std::printf("  %-52s %6.2f  (at most 2.0)  %s\n", "memory held by the open deck / file size",
                memory, memory <= 2.0 ? "holds" : "DOES NOT HOLD");
    std::printf("\nImports, wall-clock time of the fastest of %d runs each, processor time beside "
                "it:\n",
                kRepetitions);
    bench::printWallClockRatio(figures, "import of the TSV, read included / reading the TSV",
                               "importTheTsv", "readTheTsv", 3.0);
    bench::printWallClockRatio(figures, "the same, mostly-Japanese UTF-8, to the preview",
                               "previewTheJapaneseTsv", "readTheJapaneseTsv", 3.0);
    bench::printWallClockRatio(figures, "the same, on to the new Shift-JIS deck",
                               "importTheJapaneseTsv", "readTheJapaneseTsv", 3.0);
    printRatio(figures, "its conversion to Shift-JIS / iconv, one call", "toShiftJisTheJapaneseTsv",
               "iconvTheJapaneseTsv", 1.0);
    std::printf("  %-52s %6.1f ms, %.1f ms (Shift-JIS, mostly-Japanese UTF-8)\n",
                "of which the check of every character",
                figures.cpuMilliseconds("charactersOfTheTsv"),
                figures.cpuMilliseconds("charactersOfTheJapaneseTsv"));
    const double importMemory = figures.counter("importMemory", "heldPerFileByte");
    std::printf("  %-52s %6.2f  (at most 2.0)  %s\n", "memory held by the imported deck / TSV size",
                importMemory, importMemory <= 2.0 ? "holds" : "DOES NOT HOLD");
    std::printf("\nSteps, processor time of the fastest of %d runs each, wall-clock time beside "
                "it:\n",
                kRepetitions);
    printFrame(figures, "a screen of 40 rows decoded", "decodeAScreen");
    printFrame(figures, "find next, 10,000 cards on", "findNext");
    printFrame(figures, "one cell edited", "editACell");
    printFrame(figures, "a card moved across the boundary and back",
               "moveAcrossTheBoundaryAndUndo");
    printFrame(figures, "find through the whole deck, no match", "findNothing");
    std::printf(
        "\nCommands on a selection of the whole deck, processor time (a stable partition of "
        "the cards' entries: %.1f ms):\n",
        figures.cpuMilliseconds("partitionTheCards"));
    printBulkEdit(figures, "all cards memorised", "memoriseAll");
    printBulkEdit(figures, "every other card memorised", "memoriseEveryOther");
    printBulkEdit(figures, "every other card back to unlearned", "unlearnEveryOther");
    printBulkEdit(figures, "all cards deleted", "deleteAll");
    printBulkEdit(figures, "every other card deleted", "deleteEveryOther");
    std::printf("  %-52s %6.2f  (memmem: %.1f ms)\n", "the same / memmem over the file",
                figures.cpuMilliseconds("findNothing") / figures.cpuMilliseconds("memmemTheFile"),
                figures.cpuMilliseconds("memmemTheFile"));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("Generating a deck of %d cards and its TSV...\n", kCards);
    std::printf("%zu bytes in %s\n", scratch().deckSize(), scratch().deck().c_str());

    const auto timed = [](const char* name, void (*function)(benchmark::State&)) {
        return bench::fastestWallClockRun(name, function, kRepetitions);
    };
    timed("drillLoad", drillLoad);
    timed("editorOpen", editorOpen);
    benchmark::RegisterBenchmark("memory", memoryOfAnOpenDeck)->Iterations(1);
    timed("decodeAScreen", decodeAScreen);
    timed("findNext", findNext);
    timed("findNothing", findNothing);
    timed("memmemTheFile", memmemTheFile);
    timed("editACell", editACell);
    timed("moveAcrossTheBoundaryAndUndo", moveAcrossTheBoundaryAndUndo);
    const auto once = [](const char* name, void (*function)(benchmark::State&)) {
        return bench::fastestOf(benchmark::RegisterBenchmark(name, function)
                                    ->Unit(benchmark::kMillisecond)
                                    ->Iterations(1),
                                kRepetitions);
    };
    once("partitionTheCards", partitionTheCards);
    once("memoriseAll", memoriseAll);
    once("memoriseEveryOther", memoriseEveryOther);
    once("unlearnEveryOther", unlearnEveryOther);
    once("deleteAll", deleteAll);
    once("deleteEveryOther", deleteEveryOther);
    // The import looks at the characters of a large table, and converts a new Shift-JIS deck,
    // on a second thread as well: its processor time counts too.
    const auto onTwoThreads = [](const char* name, void (*function)(benchmark::State&)) {
        return bench::fastestWholeProcessRun(name, function, kRepetitions);
    };
    timed("readTheTsv", readTheTsv);
    onTwoThreads("importTheTsv", importTheTsv);
    timed("readTheJapaneseTsv", readTheJapaneseTsv);
    onTwoThreads("previewTheJapaneseTsv", previewTheJapaneseTsv);
    onTwoThreads("importTheJapaneseTsv", importTheJapaneseTsv);
    timed("toShiftJisTheJapaneseTsv", toShiftJisTheJapaneseTsv);
    timed("iconvTheJapaneseTsv", iconvTheJapaneseTsv);
    timed("charactersOfTheTsv", charactersOfTheTsv);
    timed("charactersOfTheJapaneseTsv", charactersOfTheJapaneseTsv);
    benchmark::RegisterBenchmark("importMemory", memoryOfAnImport)->Iterations(1);

    bench::runAndSummarise(printSummary);
    return 0;
}
