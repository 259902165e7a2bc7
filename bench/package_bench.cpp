// Import of an Anki package of 100,000 notes, unpacking included, held against a plain
// `SELECT flds FROM notes` over the same database file: the least any reader of the notes does.
// Both layouts are measured: the older one compressed with deflate, the current one with zstd.
#include "FastestRuns.h"
#include "PackageWriter.h"
#include "core/SafeFile.h"
#include "deck/Document.h"
#include "import/ImportSource.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace {

constexpr int kNotes = 100'000;
constexpr int kRepetitions = 7;

namespace pw = package_writer;

// Notes as a shared vocabulary deck has them: a word, its meaning with a little markup in a
// third of them, and an example sentence.
std::vector<pw::Note> vocabulary() {
    std::vector<pw::Note> notes;
    notes.reserve(kNotes);
    for (int note = 0; note < kNotes; ++note) {
        const std::string number = std::to_string(note);
        std::string meaning = note % 3 == 0 ? "<b>意味</b> " + number + " の説明<br>もう一行"
                                            : "意味 " + number + " の説明";
        notes.push_back({pw::kBasic, "word" + number + "\x1f" + meaning + "\x1f" +
                                         "This is an example sentence for word " + number + "."});
    }
    return notes;
}

class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelnaro-package-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        folder_ = pattern;
        const std::vector<pw::Note> notes = vocabulary();
        const std::vector<pw::NoteType> types = pw::basicTypes();
        write(database(), pw::collection(pw::Schema::Json, types, notes));
        write(legacy(), pw::package(pw::Layout::Anki2, types, notes));
        write(current(), pw::package(pw::Layout::Anki21b, types, notes));
    }
    ~Scratch() { std::filesystem::remove_all(folder_); }

    std::filesystem::path database() const { return folder_ / "collection.anki2"; }
    std::filesystem::path legacy() const { return folder_ / "legacy.apkg"; }
    std::filesystem::path current() const { return folder_ / "current.apkg"; }

private:
    static void write(const std::filesystem::path& path, const std::string& bytes) {
        core::replaceFileContents(path, bytes.data(), bytes.size(), core::FlushToDisk::No);
    }

    std::filesystem::path folder_;
};

Scratch& scratch() {
    static Scratch instance;
    return instance;
}

// Baseline: every note's fields, straight from the database file, each byte of them touched.
void selectFlds(benchmark::State& state) {
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(scratch().database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT flds FROM notes", -1, &query, nullptr);
        std::size_t sum = 0;
        while (sqlite3_step(query) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(query, 0);
            const int size = sqlite3_column_bytes(query, 0);
            for (int at = 0; at < size; ++at)
                sum += text[at];
        }
        sqlite3_finalize(query);
        sqlite3_close(db);
        benchmark::DoNotOptimize(sum);
    }
}

void importPackage(benchmark::State& state, const std::filesystem::path& path) {
    for (auto _ : state) {
        auto preview = imports::importSource(core::readWholeFile(path));
        if (preview.cardCount() != kNotes)
            throw std::runtime_error("the package gave " + std::to_string(preview.cardCount()) +
                                     " cards");
        benchmark::DoNotOptimize(
            deck::Document::fromImport(std::move(preview), "notes").cardCount());
    }
}

void importLegacy(benchmark::State& state) {
    importPackage(state, scratch().legacy());
}

void importCurrent(benchmark::State& state) {
    importPackage(state, scratch().current());
}

void printRatio(const bench::FastestRuns& figures, const char* what, const std::string& ours,
                double limit) {
    const double cpu = figures.cpuMilliseconds(ours) / figures.cpuMilliseconds("selectFlds");
    std::printf("  %-58s %6.2f  (at most %.1f)  %-13s %5.1f ms, wall %6.2f\n", what, cpu, limit,
                cpu <= limit ? "holds" : "DOES NOT HOLD", figures.cpuMilliseconds(ours),
                figures.milliseconds(ours) / figures.milliseconds("selectFlds"));
}

void printSummary(const bench::FastestRuns& figures) {
    std::printf("\nProcessor time of the fastest of %d runs each, wall-clock time beside it "
                "(SELECT flds: %.1f ms):\n",
                kRepetitions, figures.cpuMilliseconds("selectFlds"));
    printRatio(figures, "import of a zstd package (anki21b) / SELECT flds FROM notes",
               "importCurrent", 3.0);
    printRatio(figures, "import of a deflate package (anki2) / SELECT flds FROM notes",
               "importLegacy", 3.0);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("Writing packages of %d notes...\n", kNotes);
    for (const auto& path : {scratch().database(), scratch().legacy(), scratch().current()})
        std::printf("%9ju bytes  %s\n",
                    static_cast<std::uintmax_t>(std::filesystem::file_size(path)),
                    path.filename().c_str());
    bench::fastestWallClockRun("selectFlds", selectFlds, kRepetitions);
    bench::fastestWallClockRun("importCurrent", importCurrent, kRepetitions);
    bench::fastestWallClockRun("importLegacy", importLegacy, kRepetitions);
    bench::runAndSummarise(printSummary);
    return 0;
}
