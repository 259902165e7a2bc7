// Any deck, often malformed, and any run of commands, dialog answers, random draws and timer
// ticks, ticks inside open dialogs included. After every command: no line is lost or invented
// but the count line, the header triple stays in place, a memorised card moves whole to the end
// under a count that never falls below 0, and the only error that escapes is the index error,
// never on a deck whose triples are complete and whose count fits.

#include "FuzzCheck.h"
#include "LineListBytes.h"
#include "ScratchFile.h"
#include "core/Decimal.h"
#include "core/Errors.h"
#include "core/LineList.h"
#include "drill/Drill.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

enum class Command {
    Load,
    Save,
    Next,
    Back,
    First,
    RandomOrder,
    Memorise,
    ViewMode,
    ViewModeMenu,
    RevealAnswer,
    RevealExplanation,
    Swap,
    Tick,
    TimerOn,
    TimerOff,
    TimerToggle,
};
constexpr int kLastCommand = static_cast<int>(Command::TimerToggle);

Lines linesOf(const core::LineList& list) {
    Lines lines;
    for (std::int32_t i = 0; i < list.count(); ++i)
        lines.emplace_back(list.peek(i));
    return lines;
}

Lines linesOfBytes(const std::string& bytes) {
    core::LineList list;
    testing_support::assignBytes(list, bytes);
    return linesOf(list);
}

std::int32_t wrapTimesThree(std::int32_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * 3u);
}

// Complete triples only and a count line from 0 to the number of cards: the shape every deck the
// program writes has, on which no command may fail.
bool wellFormed(const Lines& deck) {
    if (deck.size() < 3 || deck.size() % 3 != 0)
        return false;
    const std::int64_t remaining = core::parseDecimal(deck[1]);
    return remaining >= 0 && remaining <= static_cast<std::int64_t>(deck.size() / 3 - 1);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string anyLine(FuzzedDataProvider& input) {
    return input.ConsumeRandomLengthString(12);
}

// A deck as a user might have edited it by hand: raw bytes now and then, otherwise a header and
// cards with odd counts, sizes, line ends, stray lines, or cut short anywhere.
std::string anyDeck(FuzzedDataProvider& input) {
    if (input.ConsumeIntegralInRange(0, 3) == 0)
        return input.ConsumeRandomLengthString(200);
    const int cards = input.ConsumeIntegralInRange(0, 6);
    Lines lines{anyLine(input)};
    switch (input.ConsumeIntegralInRange(0, 7)) {
    case 0:
        lines.push_back(std::to_string(input.ConsumeIntegralInRange(-2, cards + 2)));
        break;
    case 1:
        lines.push_back(" 3abc");
        break;
    case 2:
        lines.push_back("2147483647");
        break;
    case 3:
        lines.push_back("-2147483648");
        break;
    case 4:
        // Three times it wraps to a small positive number.
        lines.push_back("1431655766");
        break;
    case 5:
        lines.push_back(anyLine(input));
        break;
    default:
        lines.push_back(std::to_string(cards));
        break;
    }
    lines.push_back(input.ConsumeBool() ? "12" : anyLine(input));
    const int extra = 3 * cards + input.ConsumeIntegralInRange(0, 2);
    for (int i = 0; i < extra; ++i)
        lines.push_back(anyLine(input));
    if (input.ConsumeIntegralInRange(0, 7) == 0)
        lines.resize(input.ConsumeIntegralInRange<std::size_t>(0, lines.size()));

    const char* const terminators[] = {"\r\n", "\n", "\r"};
    const std::string terminator = terminators[input.ConsumeIntegralInRange(0, 2)];
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + terminator;
    if (!bytes.empty() && input.ConsumeBool())
        bytes.resize(bytes.size() - terminator.size());
    return bytes;
}

struct Files {
    std::filesystem::path first = fuzz::scratchFile("first.dat");
    std::filesystem::path second = fuzz::scratchFile("second.dat");
    std::filesystem::path missing = fuzz::scratchFile("missing.dat");
    std::filesystem::path folder = fuzz::scratchFile("folder.dat");
    std::filesystem::path saved = fuzz::scratchFile("saved.dat");
    Lines firstLines;
    Lines secondLines;
};

std::string anyPeriod(FuzzedDataProvider& input) {
    const char* const periods[] = {"1", "1", "1", "2", "3", "0", "-1", "x", ""};
    const int choice = input.ConsumeIntegralInRange(0, 9);
    return choice < 9 ? periods[choice] : anyLine(input);
}

class FuzzRandom final : public drill::RandomSource {
public:
    explicit FuzzRandom(FuzzedDataProvider& input)
        : input_(input) {}
    void seed(std::uint32_t) override {}
    std::int32_t next() override {
        return input_.ConsumeIntegralInRange<std::int32_t>(0, INT32_MAX);
    }

private:
    FuzzedDataProvider& input_;
};

// Answers every dialog from the input and, as the real window's modal loops do, lets the
// one-second timer tick while a dialog is open.
class FuzzDialogs final : public drill::DrillDialogs {
public:
    FuzzDialogs(FuzzedDataProvider& input, const Files& files)
        : input_(input)
        , files_(files) {}

    drill::Drill* drill = nullptr;
    // What the current command asked and answered.
    std::optional<std::string> question;
    bool answeredYes = false;
    bool saved = false;

    void startCommand() {
        question.reset();
        answeredYes = false;
        saved = false;
    }

    std::optional<std::filesystem::path> runOpenDialog(const std::filesystem::path&) override {
        ticksWhileOpen();
        switch (input_.ConsumeIntegralInRange(0, 4)) {
        case 1:
            return files_.first;
        case 2:
            return files_.second;
        case 3:
            return files_.missing;
        case 4:
            return files_.folder;
        default:
            return std::nullopt;
        }
    }

    std::optional<std::filesystem::path> runSaveDialog(const std::filesystem::path&) override {
        ticksWhileOpen();
        if (!input_.ConsumeBool())
            return std::nullopt;
        saved = true;
        return files_.saved;
    }

    OutsideChangeAnswer askAboutOutsideChange(const std::filesystem::path&) override {
        ticksWhileOpen();
        return OutsideChangeAnswer::Cancel;
    }
    bool mayDropOthersChanges() override {
        fuzz::require(false, "the drill alone never asks about other windows' changes");
        return false;
    }

    int messageBox(const drill::ScreenText& text, std::string_view caption,
                   unsigned type) override {
        ticksWhileOpen();
        if (type == drill::MB_RETRYCANCEL) {
            fuzz::require(caption == "ok" && text.before.find(" は開けません") != std::string::npos,
                          "the load asks Retry or Cancel over the open error");
            return input_.ConsumeBool() ? drill::IDRETRY : drill::IDCANCEL;
        }
        fuzz::require(type == drill::MB_YESNOCANCEL && caption == "移動" &&
                          text.after == " を末尾に移動します。",
                      "the memorised command asks Yes, No or Cancel");
        question = text.bytes.str();
        const int answers[] = {drill::IDCANCEL, drill::IDYES, drill::IDNO};
        const int answer = answers[input_.ConsumeIntegralInRange(0, 2)];
        answeredYes = answer == drill::IDYES;
        return answer;
    }

private:
    void ticksWhileOpen() {
        for (int tick = input_.ConsumeIntegralInRange(0, 2); tick > 0; --tick) {
            try {
                drill->Timer1Timer(anyPeriod(input_));
            } catch (const core::EStringListError&) {
                fuzz::require(!wellFormed(linesOf(drill->state().Deck)),
                              "a tick behind a dialog fails only on a malformed deck");
            }
        }
    }

    FuzzedDataProvider& input_;
    const Files& files_;
};

void run(drill::Drill& drill, Command command, FuzzedDataProvider& input) {
    switch (command) {
    case Command::Load:
        return drill.YomikomiClick();
    case Command::Save:
        return drill.HozonClick();
    case Command::Next:
        return drill.SusumeruClick();
    case Command::Back:
        return drill.ModoruClick();
    case Command::First:
        return drill.K5Click();
    case Command::RandomOrder:
        return drill.N4Click();
    case Command::Memorise:
        return drill.SakujoClick();
    case Command::ViewMode:
        return drill.Button1Click();
    case Command::ViewModeMenu:
        return drill.K8Click();
    case Command::RevealAnswer:
        return drill.MiruClick();
    case Command::RevealExplanation:
        return drill.Button2Click();
    case Command::Swap:
        return drill.Button6Click();
    case Command::Tick:
        return drill.Timer1Timer(anyPeriod(input));
    case Command::TimerOn:
        return drill.N2Click();
    case Command::TimerOff:
        return drill.N3Click();
    case Command::TimerToggle:
        return drill.BitBtn2Click();
    }
}

bool mayFail(Command command) {
    switch (command) {
    case Command::Load:
    case Command::Next:
    case Command::Back:
    case Command::First:
    case Command::Memorise:
    case Command::ViewMode:
    case Command::ViewModeMenu:
    case Command::Swap:
    case Command::Tick:
        return true; // each of these redraws the card, which reads lines
    default:
        return false;
    }
}

Lines swapped(Lines deck) {
    for (std::size_t p = 3; p + 1 < deck.size(); p += 3)
        std::swap(deck[p], deck[p + 1]);
    return deck;
}

void checkMemorised(const Lines& before, std::int32_t pos, const Lines& after,
                    const FuzzDialogs& dialogs) {
    if (after == before)
        return;
    fuzz::require(dialogs.answeredYes, "only Yes moves a card");
    fuzz::require(pos >= 3 && pos % 3 == 0 && static_cast<std::size_t>(pos) + 2 < before.size(),
                  "only a whole card behind the header moves");
    const std::int32_t previous = core::parseDecimal(before[1]);
    fuzz::require(pos <= 3 * std::int64_t{previous}, "only a card the count line counts moves");
    fuzz::require(dialogs.question == before[static_cast<std::size_t>(pos)],
                  "the card moved is the card named in the question");
    Lines expected = before;
    const auto triple = expected.begin() + pos;
    std::rotate(triple, triple + 3, expected.end());
    expected[1] = after[1];
    fuzz::require(after == expected, "the card's triple moves whole to the end, nothing else");

    const std::int32_t count = core::parseDecimal(after[1]);
    fuzz::require(count >= 0, "the count line never falls below 0");
    fuzz::require(after[1] == core::formatDecimal(count), "the count line is written bare");
    if (previous >= 1 && previous <= INT32_MAX / 3)
        fuzz::require(count == previous - 1, "the count drops by one");
}

void checkState(const drill::Drill& drill) {
    const drill::DrillState& state = drill.state();
    const bool neverNumbered = state.CardNoText.empty() && state.CardNo == 0;
    fuzz::require(neverNumbered || state.CardNoText == core::formatDecimal(state.CardNo),
                  "the card number's text is its number");
    fuzz::require(state.TimerOn == 0 || state.TimerOn == 1, "TimerOn is 0 or 1");
    fuzz::require(state.RandomOn == 0 || state.RandomOn == 1, "RandomOn is 0 or 1");
    fuzz::require(state.ViewMode == 0 || state.ViewMode == 30 || state.ViewMode == 50 ||
                      state.ViewMode == 100,
                  "the view mode is one of the three, or 0 before a load");
    fuzz::require(!drill.questionOpen(), "no question stays open after its command");
}

void checkRefreshed(const drill::Drill& drill) {
    const drill::DrillState& state = drill.state();
    const std::int32_t count = core::parseDecimal(state.Deck.peek(1));
    fuzz::require(state.Remaining == count && state.LastPos == wrapTimesThree(count),
                  "a refresh reads the count line");
}

void checkCommand(Command command, const Lines& before, std::int32_t posBefore, bool failed,
                  drill::Drill& drill, const FuzzDialogs& dialogs, const Files& files) {
    checkState(drill);
    const Lines after = linesOf(drill.state().Deck);
    if (failed) {
        fuzz::require(mayFail(command), "a command that reads no line never fails");
        if (command == Command::Load)
            fuzz::require(after.size() < 3, "a load fails only on a file of under three lines");
        else
            fuzz::require(!wellFormed(before), "a command fails only on a malformed deck");
    }

    switch (command) {
    case Command::Load:
        fuzz::require(after == before || after == files.firstLines || after == files.secondLines,
                      "a load keeps the deck or takes the chosen file's lines");
        break;
    case Command::Swap:
        fuzz::require(after == (before.empty() ? before : swapped(before)),
                      "the swap exchanges question and answer of every card, nothing else");
        break;
    case Command::Memorise:
        checkMemorised(before, posBefore, after, dialogs);
        break;
    case Command::Save:
        fuzz::require(after == before, "a save changes no line");
        if (dialogs.saved)
            fuzz::require(readFile(files.saved) == testing_support::savedText(drill.state().Deck),
                          "the saved file holds the deck");
        break;
    default:
        fuzz::require(after == before, "the command changes no line");
        break;
    }

    // The memorised command redraws once it has asked; without a card to ask about it does
    // nothing at all.
    const bool refreshes = command == Command::Back || command == Command::First ||
                           command == Command::ViewMode || command == Command::Swap ||
                           (command == Command::Memorise && dialogs.question);
    if (refreshes && !failed && !before.empty())
        checkRefreshed(drill);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    static Files files;
    const std::string firstBytes = anyDeck(input);
    const std::string secondBytes = anyDeck(input);
    writeFile(files.first, firstBytes);
    writeFile(files.second, secondBytes);
    files.firstLines = linesOfBytes(firstBytes);
    files.secondLines = linesOfBytes(secondBytes);
    std::filesystem::create_directories(files.folder);
    std::filesystem::remove(files.saved);

    FuzzDialogs dialogs(input, files);
    FuzzRandom random(input);
    drill::Drill drill(std::make_shared<core::SharedDeck>(), dialogs, random,
                       [] { return std::int64_t{0}; });
    dialogs.drill = &drill;

    while (input.remaining_bytes() > 0) {
        const auto command = static_cast<Command>(input.ConsumeIntegralInRange(0, kLastCommand));
        const Lines before = linesOf(drill.state().Deck);
        const std::int32_t posBefore = drill.state().Pos;
        dialogs.startCommand();
        bool failed = false;
        try {
            run(drill, command, input);
        } catch (const core::EStringListError&) {
            failed = true;
        }
        // Any other error escapes here and ends the run as a crash.
        checkCommand(command, before, posBefore, failed, drill, dialogs, files);
    }
    return 0;
}
