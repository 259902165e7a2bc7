#include "ReviewCommands.h"

#include "TerminalText.h"
#include "app/SavedSettings.h"
#include "core/DeckLayout.h"
#include "core/Errors.h"
#include "core/LineList.h"
#include "review/ComputerName.h"
#include "review/HistoryLine.h"
#include "review/IsoTime.h"
#include "review/ParameterStore.h"
#include "review/ReviewRecord.h"
#include "review/Schedule.h"
#include "review/ScheduleCache.h"

#include <algorithm>
#include <charconv>
#include <ctime>

namespace deckcli {

namespace {

// How far ahead of this computer's clock a review may be recorded.
constexpr review::Seconds kLongestLead = 24 * 60 * 60;

class ReviewRefused : public core::Exception {
public:
    using core::Exception::Exception;
};

// The deck, its history and the schedule they give, with the history's problems reported. Due
// times follow the desired retention the learner set in the review window, and the parameters
// in force (parametersOf).
struct OpenedDeck {
    core::LineList lines;
    std::optional<review::Schedule> schedule;
};

void openDeck(const std::filesystem::path& path, const ReviewOptions& review, OpenedDeck& deck,
              std::ostream& report) {
    deck.lines.load(path);
    const review::ReviewSettings settings = app::savedSettings({});
    for (const std::string& problem : settings.problems)
        report << "pelnaro-deck: " << problem << '\n';
    deck.schedule.emplace(app::openSchedule(deck.lines, path, settings,
                                            review::defaultCacheFolder(),
                                            parametersOf(review, path, report)));
    for (const std::string& problem : deck.schedule->problems())
        report << "pelnaro-deck: " << problem << '\n';
}

// The number of --card: digits only, few enough for a card of a deck. A sign, a blank or a
// number past 32 bits (which a wrapping read would take for a small one) gives nothing.
std::optional<std::int32_t> cardNumberOf(const std::string& text) {
    std::int32_t number = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || text.front() < '0' || text.front() > '9' || error != std::errc() ||
        stop != end)
        return std::nullopt;
    return number;
}

// std::to_chars rather than a formatted print: three figures a card on a million cards take
// 0.29 s instead of 0.72 s of processor time, the same text.
void appendFigure(std::string& text, double value, int decimals) {
    char digits[64];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    text.append(digits, result.ptr);
}

} // namespace

void expectOneDeck(const Options& options) {
    if (options.files.size() != 1)
        throw UsageError(options.command + " には 1 つのデッキが要ります（--help で使い方）");
}

review::Seconds timeOf(const ReviewOptions& review) {
    if (!review.at)
        return static_cast<review::Seconds>(std::time(nullptr));
    const auto time = review::parseIsoTime(*review.at);
    if (!time)
        throw UsageError(
            "時刻「" + *review.at +
            "」が読めません（例: 2026-01-05T10:00:00+09:00、オフセットなしは現地時刻。1970 年から "
            "9999 年までの時刻で、オフセットは ±14:00 まで）");
    return *time;
}

review::FsrsParameters parametersOf(const ReviewOptions& review, const std::filesystem::path& deck,
                                    std::ostream& report) {
    if (!review.parameters) {
        const review::ParametersInForce inForce =
            review::loadParameters(review::historyFolderOf(deck));
        for (const std::string& problem : inForce.problems)
            report << "pelnaro-deck: " << problem << '\n';
        return inForce.chosen.parameters;
    }
    try {
        return review::parseParameters(*review.parameters);
    } catch (const review::ParametersError& error) {
        throw UsageError(std::string(error.what()) + "（--parameters）");
    }
}

ReviewOptions takeReviewOptions(std::vector<std::string>& arguments) {
    ReviewOptions review;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::optional<std::string>* target = argument == "--at"           ? &review.at
                                             : argument == "--card"       ? &review.card
                                             : argument == "--grade"      ? &review.grade
                                             : argument == "--parameters" ? &review.parameters
                                                                          : nullptr;
        if (argument == "--json" || argument == "--raw") {
            (argument == "--json" ? review.json : review.raw) = true;
            continue;
        }
        if (argument == "--") {
            rest.insert(rest.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i),
                        arguments.end());
            break;
        }
        if (target == nullptr) {
            rest.push_back(argument);
            continue;
        }
        if (i + 1 >= arguments.size())
            throw UsageError(argument + " の後に値がありません");
        *target = arguments[++i];
    }
    arguments = std::move(rest);
    return review;
}

bool isReviewCommand(const std::string& command) {
    return command == "due" || command == "review" || command == "stats" || command == "fit";
}

int due(const Options& options, const ReviewOptions& review, std::ostream& out,
        std::ostream& report) {
    expectOneDeck(options);
    if (review.card || review.grade || review.json)
        throw UsageError("due は --card、--grade、--json を取りません");
    const review::Seconds now = timeOf(review);
    OpenedDeck deck;
    openDeck(options.files[0], review, deck, report);
    review::Schedule& schedule = *deck.schedule;
    std::vector<std::int32_t> cards = schedule.dueCards(now);
    const std::int32_t today = schedule.dayOf(now);
    std::vector<std::int32_t> later;
    for (std::int32_t card = schedule.unlearnedCount(); card < schedule.cardCount(); ++card) {
        if (schedule.memory(card).known() && schedule.memory(card).dueDay > today)
            later.push_back(card);
    }
    std::stable_sort(later.begin(), later.end(), [&schedule](std::int32_t a, std::int32_t b) {
        return schedule.memory(a).dueDay < schedule.memory(b).dueDay;
    });
    cards.insert(cards.end(), later.begin(), later.end());
    std::optional<TerminalText> terminal;
    if (!review.raw)
        terminal.emplace(core::detectEncoding(deck.lines.readText()));
    TerminalLines lines(out, terminal ? &*terminal : nullptr);
    // The cards come by due day, so the day's time is written once a day, not once a card: on a
    // million cards that saves a second of the C library's time conversions.
    std::int32_t writtenDay = 0;
    std::string dueText;
    std::string fields;
    for (const std::int32_t card : cards) {
        const review::CardMemory& memory = schedule.memory(card);
        if (dueText.empty() || memory.dueDay != writtenDay) {
            writtenDay = memory.dueDay;
            dueText = review::formatIsoTime(schedule.dueTime(card));
        }
        fields = std::to_string(card + 1);
        fields += '\t';
        fields += dueText;
        fields += '\t';
        appendFigure(fields, memory.stability, 2);
        fields += '\t';
        appendFigure(fields, memory.difficulty, 2);
        fields += '\t';
        appendFigure(fields, schedule.retrievability(card, now), 3);
        fields += '\t';
        lines.add(fields, deck.lines.peek(core::deck_layout::questionLine(card)));
    }
    lines.flush();
    return 0;
}

int reviewCard(const Options& options, const ReviewOptions& review, std::ostream& out,
               std::ostream& report) {
    expectOneDeck(options);
    if (!review.card || !review.grade)
        throw UsageError("review には --card と --grade が要ります（--help で使い方）");
    if (review.json || review.raw)
        throw UsageError("review は --json と --raw を取りません");
    const auto grade = review::gradeFromName(*review.grade);
    if (!grade)
        throw UsageError("成績「" + *review.grade + "」は使えません（again、hard、good、easy）");
    const review::Seconds time = timeOf(review);
    // A review from a computer whose clock is wrong would push its card's due date far off with
    // nothing to show for it; a day's lead leaves room for any time zone.
    const review::Seconds now = static_cast<review::Seconds>(std::time(nullptr));
    if (time > now + kLongestLead)
        throw UsageError("時刻 " + review::formatIsoTime(time) + " はこのコンピュータの時計 (" +
                         review::formatIsoTime(now) +
                         ") より 1 日以上先なので記録しません。--at と時計を確かめてください");
    OpenedDeck deck;
    openDeck(options.files[0], review, deck, report);
    review::Schedule& schedule = *deck.schedule;
    const std::optional<std::int32_t> number = cardNumberOf(*review.card);
    if (!number || *number < 1 || *number > schedule.cardCount())
        throw UsageError("カード番号「" + *review.card + "」はこのデッキにありません（1 から " +
                         std::to_string(schedule.cardCount()) + " まで）");
    const std::int32_t card = *number - 1;
    const review::CardMemory& memory = schedule.memory(card);
    if (memory.known() && time < memory.lastReview)
        throw ReviewRefused("カード " + std::to_string(*number) + " の最後の復習 (" +
                            review::formatIsoTime(memory.lastReview) +
                            ") より前の時刻は記録できません");

    review::Review line;
    line.time = time;
    line.card = review::identityOf(deck.lines.peek(core::deck_layout::questionLine(card)),
                                   deck.lines.peek(core::deck_layout::answerLine(card)));
    line.grade = *grade;
    line.id = review::randomReviewId();
    std::string nameProblem;
    const std::string computer = review::computerName(&nameProblem);
    if (!nameProblem.empty())
        report << "pelnaro-deck: " << nameProblem << '\n';
    for (const std::string& note : review::recordReview(options.files[0], computer, line).notes)
        report << "pelnaro-deck: " << note << '\n';
    schedule.record(card, time, *grade);
    out << "カード " << *number << " の復習を記録しました。次は "
        << review::formatIsoTime(schedule.dueTime(card)) << '\n';
    return 0;
}

} // namespace deckcli
