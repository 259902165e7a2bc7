// The line list against the plain file operations it is held to, on a synthetic deck of a
// million cards. Each comparison runs side by side in one process and the ratios are printed
// at the end.
#include "FastestRuns.h"
#include "HeapInUse.h"
#include "LineListBytes.h"
#include "SyntheticDeck.h"
#include "core/HugePages.h"
#include "core/LineList.h"
#include "core/LineScan.h"
#include "core/SafeFile.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

constexpr int kCards = 1'000'000;
constexpr int kRepetitions = 7;

class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelnaro-bench-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        folder_ = pattern;
        bytes_ = bench::syntheticDeck(kCards);
        writeFile(deck(), bytes_);
    }
    ~Scratch() { std::filesystem::remove_all(folder_); }

    std::filesystem::path deck() const { return folder_ / "deck.dat"; }
    std::filesystem::path saved() const { return folder_ / "saved.dat"; }
    const std::string& bytes() const { return bytes_; }

    static void writeFile(const std::filesystem::path& path, const std::string& bytes) {
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
            throw std::runtime_error("cannot write " + path.string());
    }

private:
    std::filesystem::path folder_;
    std::string bytes_;
};

Scratch& scratch() {
    static Scratch instance;
    return instance;
}

enum class Pages { Ordinary, Huge };

void readDeckWithOneRead(benchmark::State& state, Pages pages) {
    const std::filesystem::path path = scratch().deck();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        const auto size = static_cast<std::size_t>(::lseek(fd, 0, SEEK_END));
        ::lseek(fd, 0, SEEK_SET);
        std::unique_ptr<char[]> buffer(new char[size]);
        if (pages == Pages::Huge)
            core::adviseHugePages(buffer.get(), size);
        if (::read(fd, buffer.get(), size) != static_cast<ssize_t>(size))
            state.SkipWithError("short read");
        ::close(fd);
        benchmark::DoNotOptimize(buffer.get());
    }
}

// Baseline: the whole file with one read into a fresh buffer of the kind a load reads into, one
// that asks for huge pages, so what the load adds is finding the lines and nothing else.
void readWithOneReadIntoHugePages(benchmark::State& state) {
    readDeckWithOneRead(state, Pages::Huge);
}

// For information: the same read into ordinary fresh memory, where faulting in every page
// costs more than the copy.
void readWithOneRead(benchmark::State& state) {
    readDeckWithOneRead(state, Pages::Ordinary);
}

void lineListLoad(benchmark::State& state) {
    const std::filesystem::path path = scratch().deck();
    for (auto _ : state) {
        core::LineList list;
        list.load(path);
        benchmark::DoNotOptimize(list.count());
    }
}

// Baseline: the same bytes into a new file with one write. Every save here also writes a new
// file: a rename over an existing file makes ext4 start writing the new one to the disk at
// once, which is the flush's business and is measured with it.
// The bytes are written from a buffer of the kind a loaded deck lives in.
void writeWithOneWrite(benchmark::State& state) {
    const std::string& bytes = scratch().bytes();
    std::unique_ptr<char[]> buffer(new char[bytes.size()]);
    core::adviseHugePages(buffer.get(), bytes.size());
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    const std::filesystem::path path = scratch().saved();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (::write(fd, buffer.get(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("short write");
        ::close(fd);
        state.PauseTiming();
        ::unlink(path.c_str());
        state.ResumeTiming();
    }
}

void saveDeck(benchmark::State& state, const core::LineList& list, core::LineList::Flush flush) {
    const std::filesystem::path path = scratch().saved();
    for (auto _ : state) {
        list.save(path, flush);
        state.PauseTiming();
        ::unlink(path.c_str());
        state.ResumeTiming();
    }
}

const core::LineList& loadedDeck() {
    static const core::LineList list = [] {
        core::LineList loaded;
        loaded.load(scratch().deck());
        return loaded;
    }();
    return list;
}

void saveWithoutFlush(benchmark::State& state) {
    saveDeck(state, loadedDeck(), core::LineList::Flush::No);
}

void saveWithFlush(benchmark::State& state) {
    saveDeck(state, loadedDeck(), core::LineList::Flush::ToDisk);
}

// The plain form of the gathered writes: the safe save copying every line and its CR LF into one
// buffer, then writing that. The buffer asks for huge pages, so only the copy differs.
void saveByCopyingEveryLine(benchmark::State& state) {
    const core::LineList& list = loadedDeck();
    const std::filesystem::path path = scratch().saved();
    const auto textSize = [&] {
        std::size_t size = 0;
        for (std::int32_t i = 0; i < list.count(); ++i)
            size += list.peek(i).size() + 2;
        return size;
    };
    const auto copyAndWrite = [&](int fd) {
        const std::size_t size = textSize();
        std::unique_ptr<char[]> text(new char[size]);
        core::adviseHugePages(text.get(), size);
        char* out = text.get();
        for (std::int32_t i = 0; i < list.count(); ++i) {
            const std::string_view line = list.peek(i);
            std::memcpy(out, line.data(), line.size());
            out += line.size();
            *out++ = '\r';
            *out++ = '\n';
        }
        return ::write(fd, text.get(), size) == static_cast<ssize_t>(size);
    };
    for (auto _ : state) {
        core::replaceFileContents(path, textSize, copyAndWrite, core::FlushToDisk::No);
        state.PauseTiming();
        ::unlink(path.c_str());
        state.ResumeTiming();
    }
}

// The line scan on bytes already in memory, against the plain byte loop of the same rule.
// Both note every line end, as the index does.
void scanVectorised(benchmark::State& state) {
    const std::string& bytes = scratch().bytes();
    std::vector<std::size_t> ends(bytes.size() / 8);
    for (auto _ : state) {
        std::size_t* out = ends.data();
        core::scan::findLineEnds(bytes, 0, false,
                                 [&](std::size_t position, unsigned) { *out++ = position; });
        benchmark::DoNotOptimize(out);
    }
}

void scanByteByByte(benchmark::State& state) {
    const std::string& bytes = scratch().bytes();
    std::vector<std::size_t> ends(bytes.size() / 8);
    for (auto _ : state) {
        std::size_t* out = ends.data();
        bool previousWasCr = false;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (core::scan::endsLine(bytes[i], previousWasCr))
                *out++ = i;
            previousWasCr = bytes[i] == '\r';
        }
        benchmark::DoNotOptimize(out);
    }
}

// The least favourable deck: question and answer swapped in every card, so no line stands
// beside its neighbour in the buffer any more and every line is copied.
void saveWithEveryCardSwapped(benchmark::State& state) {
    core::LineList list;
    list.load(scratch().deck());
    for (std::int32_t question = 3; question + 1 < list.count(); question += 3) {
        const core::Text text = list.get(question);
        list.put(question, list.get(question + 1));
        list.put(question + 1, text);
    }
    saveDeck(state, list, core::LineList::Flush::No);
}

void memoryHeldByALoadedList(benchmark::State& state) {
    double ratio = 0;
    for (auto _ : state) {
        const std::size_t before = bench::heapInUse();
        core::LineList list;
        list.load(scratch().deck());
        ratio = static_cast<double>(bench::heapInUse() - before) /
                static_cast<double>(scratch().bytes().size());
    }
    state.counters["heldPerFileByte"] = ratio;
}

// A list of the given number of cards, built once per size.
core::LineList& listOfCards(std::int64_t cards) {
    static std::map<std::int64_t, std::unique_ptr<core::LineList>> lists;
    auto& list = lists[cards];
    if (!list) {
        list = std::make_unique<core::LineList>();
        if (cards == kCards)
            list->load(scratch().deck());
        else
            testing_support::assignBytes(*list, bench::syntheticDeck(static_cast<int>(cards)));
    }
    return *list;
}

// Sixteen indices spread over the whole list, visited in turn: any work that grew with the
// list would show, while the entries touched stay in the cache for every size.
std::int32_t spreadIndex(const core::LineList& list, std::uint32_t step) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(list.count() - 1) * (step % 16)) /
                                     15);
}

void getLine(benchmark::State& state) {
    const core::LineList& list = listOfCards(state.range(0));
    std::uint32_t step = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(list.get(spreadIndex(list, step++)));
}

void putLine(benchmark::State& state) {
    core::LineList& list = listOfCards(state.range(0));
    const core::Text outside("a line typed by the user");
    std::uint32_t step = 0;
    for (auto _ : state) {
        // Alternately a line of the list itself and one from elsewhere, as the drill does.
        const core::Text line = (step & 16) != 0 ? list.get(spreadIndex(list, step + 1)) : outside;
        list.put(spreadIndex(list, step), line);
        ++step;
    }
}

// The list is cut back to its size now and then, outside the timing, so every size is measured
// at its own size and the growth of the entries shows only as its amortised share.
void appendLine(benchmark::State& state) {
    core::LineList& list = listOfCards(state.range(0));
    const std::int32_t original = list.count();
    std::uint32_t step = 0;
    for (auto _ : state) {
        list.append(list.get(spreadIndex(list, step++)));
        if (list.count() - original == 65536) {
            state.PauseTiming();
            while (list.count() > original)
                list.remove(list.count() - 1);
            state.ResumeTiming();
        }
    }
    while (list.count() > original)
        list.remove(list.count() - 1);
}

// Deleting near the front moves every later entry down one place; the baseline moves the
// same number of entry bytes once with memmove.
void removeNearTheFront(benchmark::State& state) {
    core::LineList& list = listOfCards(kCards);
    for (auto _ : state) {
        const core::Text line = list.get(3);
        list.remove(3);
        state.PauseTiming();
        list.append(line);
        state.ResumeTiming();
    }
}

void memmoveTheEntries(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(listOfCards(kCards).count());
    std::unique_ptr<std::uint64_t[]> entries(new std::uint64_t[count]());
    for (auto _ : state) {
        std::memmove(entries.get() + 3, entries.get() + 4, (count - 4) * sizeof(std::uint64_t));
        benchmark::DoNotOptimize(entries.get());
        benchmark::ClobberMemory();
    }
}

void printInformation(const bench::FastestRuns& figures, const char* what, const std::string& ours,
                      const std::string& baseline) {
    std::printf("  %-58s %6.2f  (for information)         processor %6.2f\n", what,
                figures.nanoseconds(ours) / figures.nanoseconds(baseline),
                figures.cpuNanoseconds(ours) / figures.cpuNanoseconds(baseline));
}

void printConstantTime(const bench::FastestRuns& figures, const char* operation,
                       const std::vector<std::int64_t>& sizes) {
    std::printf("  %-8s", operation);
    for (const std::int64_t cards : sizes) {
        std::printf("  %8.1f ns at %7lld lines",
                    figures.nanoseconds(std::string(operation) + "/" + std::to_string(cards)),
                    static_cast<long long>(cards * 3 + 3));
    }
    std::printf("\n");
}

void printSummary(const bench::FastestRuns& figures, const std::vector<std::int64_t>& sizes) {
    std::printf("\nRatios (fastest of %d runs each):\n", kRepetitions);
    bench::printWallClockRatio(figures, "load / one read into a buffer of the same kind", "load",
                               "readWithOneReadIntoHugePages", 1.5, 58);
    printInformation(figures, "load / one read into ordinary fresh memory", "load",
                     "readWithOneRead");
    bench::printWallClockRatio(figures,
                               "save (no flush) / one write of the same bytes, same buffer",
                               "saveWithoutFlush", "writeWithOneWrite", 1.5, 58);
    std::printf("  %-58s %6.1f ms\n", "flush to disk added by the safe save",
                (figures.nanoseconds("saveWithFlush") - figures.nanoseconds("saveWithoutFlush")) /
                    1e6);
    printInformation(figures, "save with every card swapped (no flush) / one write",
                     "saveWithEveryCardSwapped", "writeWithOneWrite");
    std::printf("\nWhat each speed device buys, against its plain form:\n");
    printInformation(figures, "one read into ordinary memory / into huge pages", "readWithOneRead",
                     "readWithOneReadIntoHugePages");
    printInformation(figures, "byte-by-byte line scan / vectorised scan", "scanByteByByte",
                     "scanVectorised");
    printInformation(figures, "save copying every line / gathered save", "saveByCopyingEveryLine",
                     "saveWithoutFlush");
    const double memory = figures.counter("memory", "heldPerFileByte");
    std::printf("  %-58s %6.2f  (at most 1.5)  %s\n", "memory held by the loaded list / file size",
                memory, memory <= 1.5 ? "holds" : "DOES NOT HOLD");
    bench::printWallClockRatio(figures, "delete near the front / memmove of the entries once",
                               "removeNearTheFront", "memmoveTheEntries", 2.0, 58);
    std::printf("\nConstant time (the same sixteen spread indices at every size):\n");
    for (const char* operation : {"get", "put", "append"})
        printConstantTime(figures, operation, sizes);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("Generating a deck of %d cards...\n", kCards);
    std::printf("%zu bytes in %s\n", scratch().bytes().size(), scratch().deck().c_str());

    const auto whole = [](const char* name, void (*function)(benchmark::State&)) {
        return bench::fastestWholeProcessRun(name, function, kRepetitions);
    };
    // Each operation right after its baseline, so both meet the same load of the machine.
    whole("readWithOneReadIntoHugePages", readWithOneReadIntoHugePages);
    whole("load", lineListLoad);
    whole("readWithOneRead", readWithOneRead);
    whole("writeWithOneWrite", writeWithOneWrite);
    whole("saveWithoutFlush", saveWithoutFlush);
    whole("saveWithFlush", saveWithFlush);
    whole("saveWithEveryCardSwapped", saveWithEveryCardSwapped);
    whole("saveByCopyingEveryLine", saveByCopyingEveryLine);
    whole("scanVectorised", scanVectorised);
    whole("scanByteByByte", scanByteByByte);
    benchmark::RegisterBenchmark("memory", memoryHeldByALoadedList)->Iterations(1);

    const std::vector<std::int64_t> sizes = {1'000, 100'000, kCards};
    using Operation = std::pair<const char*, void (*)(benchmark::State&)>;
    for (const auto& [name, function] :
         {Operation{"get", getLine}, Operation{"put", putLine}, Operation{"append", appendLine}}) {
        auto* benchmark = benchmark::RegisterBenchmark(name, function);
        for (const std::int64_t cards : sizes)
            benchmark->Arg(cards);
    }
    whole("removeNearTheFront", removeNearTheFront)->Unit(benchmark::kMicrosecond);
    whole("memmoveTheEntries", memmoveTheEntries)->Unit(benchmark::kMicrosecond);

    bench::runAndSummarise(
        [&](const bench::FastestRuns& figures) { printSummary(figures, sizes); });
    return 0;
}
