// The deck editor window on a deck of a million cards, each step measured with the painting
// that shows it: opening the deck against the drill's load of the same file, and scrolling a
// page, finding the next match, editing a cell, moving a card across the boundary and taking
// that back against the 16 ms of a frame. Runs on Qt's offscreen platform.
#include "DrillLoad.h"
#include "FastestRuns.h"
#include "SyntheticDeck.h"
#include "core/SafeFile.h"
#include "ui/common/ErrorBox.h"
#include "ui/editor/DeckEditor.h"
#include "ui/editor/DeckEditorDialogs.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kCards = 1'000'000;
constexpr int kRepetitions = 5;
// One card in this many has the word the find looks for.
constexpr int kFindSpacing = 10'000;
constexpr double kFrameMilliseconds = 16;

// The editor asks for the deck file and nothing else.
class DeckFileDialogs : public deck::EditorDialogs {
public:
    explicit DeckFileDialogs(std::filesystem::path deck)
        : deck_(std::move(deck)) {}

    std::optional<std::filesystem::path> chooseFileToRead(FileKind) override { return deck_; }
    std::optional<std::filesystem::path> chooseFileToWrite(FileKind,
                                                           const std::filesystem::path&) override {
        return std::nullopt;
    }
    UnsavedAnswer askAboutUnsavedEdits(std::string_view) override { return UnsavedAnswer::Discard; }
    bool mayOverwriteDroppingNul() override { return false; }
    UnencodableAnswer askAboutUnencodable(const std::vector<deck::UnencodableCharacter>&,
                                          core::TextEncoding) override {
        return {};
    }
    core::OutsideChangeAnswer askAboutOutsideChange(const std::filesystem::path&) override {
        return core::OutsideChangeAnswer::Cancel;
    }
    void showFailure(std::string_view text) override {
        throw std::runtime_error(std::string(text));
    }
    std::optional<ImportTarget> confirmImport(imports::ImportPreview&, std::string_view) override {
        return std::nullopt;
    }

private:
    std::filesystem::path deck_;
};

class Fixture {
public:
    Fixture()
        : folder_(makeFolder())
        , dialogs_(folder_ / "deck.dat")
        , errorBox_(QStringLiteral("deck_window_bench"))
        , editor_(errorBox_, &dialogs_, nullptr) {
        const std::string deck = bench::syntheticDeck(kCards, "pelnaro", kFindSpacing);
        deckSize_ = deck.size();
        core::replaceFileContents(deckPath(), deck.data(), deck.size(), core::FlushToDisk::No);
        editor_.resize(1000, 700);
        editor_.show();
        editor_.openDeck();
        show();
    }
    ~Fixture() { std::filesystem::remove_all(folder_); }

    std::filesystem::path deckPath() const { return folder_ / "deck.dat"; }
    std::size_t deckSize() const { return deckSize_; }
    ui::DeckEditor& editor() { return editor_; }
    QTableView& table() { return *editor_.findChild<QTableView*>(QStringLiteral("cardTable")); }
    QLineEdit& findField() { return *editor_.findChild<QLineEdit*>(QStringLiteral("findField")); }

    // What the user sees after a command: the events it posted handled and the window painted.
    void show() {
        QApplication::processEvents();
        editor_.repaint();
    }

private:
    static std::filesystem::path makeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelnaro-window-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        return pattern;
    }

    std::filesystem::path folder_;
    DeckFileDialogs dialogs_;
    ui::ErrorBox errorBox_;
    ui::DeckEditor editor_;
    std::size_t deckSize_ = 0;
};

// Made once the application exists, and gone before it is.
std::unique_ptr<Fixture> theFixture;

Fixture& fixture() {
    return *theFixture;
}

void drillLoad(benchmark::State& state) {
    for (auto _ : state)
        bench::loadAsTheDrillDoes(fixture().deckPath());
}

void openInTheEditor(benchmark::State& state) {
    for (auto _ : state) {
        fixture().editor().openDeck();
        fixture().show();
    }
}

void scrollAPage(benchmark::State& state) {
    QScrollBar& bar = *fixture().table().verticalScrollBar();
    for (auto _ : state) {
        bar.triggerAction(bar.value() + 2 * bar.pageStep() > bar.maximum()
                              ? QAbstractSlider::SliderToMinimum
                              : QAbstractSlider::SliderPageStepAdd);
        fixture().show();
    }
}

void findNext(benchmark::State& state) {
    fixture().findField().setText(QStringLiteral("PELNARO"));
    for (auto _ : state) {
        fixture().editor().findNext();
        fixture().show();
    }
}

void editACell(benchmark::State& state) {
    QAbstractItemModel& model = *fixture().table().model();
    int row = 0;
    for (auto _ : state) {
        row = (row + 99'991) % kCards;
        fixture().editor().setCurrentCell({row, deck::Column::Answer});
        model.setData(model.index(row, 1), QStringLiteral("an answer typed by the user"));
        fixture().show();
    }
}

// The card moves from near the front to the end of the deck, which changes every row behind it.
void moveAcrossTheBoundary(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fixture().editor().setCurrentCell({3, deck::Column::Question});
        fixture().show();
        state.ResumeTiming();
        fixture().editor().moveToLearned();
        fixture().show();
        state.PauseTiming();
        fixture().editor().undo();
        fixture().show();
        state.ResumeTiming();
    }
}

void undoTheMove(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fixture().editor().setCurrentCell({3, deck::Column::Question});
        fixture().editor().moveToLearned();
        fixture().show();
        state.ResumeTiming();
        fixture().editor().undo();
        fixture().show();
    }
}

void printSummary(const bench::FastestRuns& figures) {
    std::printf("\nProcessor time of the fastest of %d runs each (%zu bytes, %d cards):\n",
                kRepetitions, fixture().deckSize(), kCards);
    const double ratio =
        figures.cpuMilliseconds("openInTheEditor") / figures.cpuMilliseconds("drillLoad");
    std::printf("  %-44s %6.2f  (at most 2.0)  %s\n", "open in the editor / the drill's load",
                ratio, ratio <= 2.0 ? "holds" : "DOES NOT HOLD");
    const std::pair<const char*, const char*> frames[] = {
        {"scroll a page", "scrollAPage"},
        {"find the next match, 10,000 cards on", "findNext"},
        {"edit one cell", "editACell"},
        {"move a card across the boundary", "moveAcrossTheBoundary"},
        {"undo that move", "undoTheMove"},
    };
    for (const auto& [what, name] : frames) {
        const double milliseconds = figures.cpuMilliseconds(name);
        std::printf("  %-44s %6.2f ms / a %g ms frame  %s\n", what, milliseconds,
                    kFrameMilliseconds,
                    milliseconds < kFrameMilliseconds ? "holds" : "DOES NOT HOLD");
    }
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Opening a deck of %d cards in the editor...\n", kCards);
    theFixture = std::make_unique<Fixture>();

    const auto timed = [](const char* name, void (*function)(benchmark::State&)) {
        return bench::fastestOf(
            benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond),
            kRepetitions);
    };
    timed("drillLoad", drillLoad);
    timed("openInTheEditor", openInTheEditor);
    timed("scrollAPage", scrollAPage);
    timed("findNext", findNext);
    timed("editACell", editACell);
    timed("moveAcrossTheBoundary", moveAcrossTheBoundary);
    timed("undoTheMove", undoTheMove);

    bench::runAndSummarise(printSummary);
    theFixture.reset();
    return 0;
}
