#include "SyntheticHistory.h"

#include "SyntheticDeck.h"
#include "core/DeckLayout.h"
#include "core/LineList.h"
#include "core/SafeFile.h"
#include "review/CardIdentity.h"
#include "review/History.h"
#include "review/HistoryLine.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace {

constexpr review::Seconds kDay = 86'400;

const char* const kGrades[] = {"good", "good", "good", "hard", "good", "easy", "good", "again"};

std::string twoDigits(long value) {
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// The time as the history writes it, in UTC, without a time-zone lookup for each of ten million.
std::string isoUtc(review::Seconds time) {
    int year = 0, month = 0, day = 0;
    review::dateOfDayNumber(static_cast<std::int32_t>(time / kDay), year, month, day);
    const long second = time % kDay;
    return std::to_string(year) + '-' + twoDigits(month) + '-' + twoDigits(day) + 'T' +
           twoDigits(second / 3600) + ':' + twoDigits(second / 60 % 60) + ':' +
           twoDigits(second % 60) + "+00:00";
}

void write(const std::filesystem::path& path, const std::string& bytes) {
    core::replaceFileContents(path, bytes.data(), bytes.size(), core::FlushToDisk::No);
}

} // namespace

SyntheticHistory::SyntheticHistory(const char* folderPrefix, int cards, ReviewRounds rounds) {
    std::string pattern =
        std::filesystem::temp_directory_path() / (std::string(folderPrefix) + "-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    std::string deck = syntheticDeck(cards);
    const std::string count = "\r\n" + std::to_string(cards) + "\r\n";
    deck.replace(deck.find(count), count.size(), "\r\n0\r\n"); // every card learned
    write(this->deck(), deck);
    writeHistory(cards, rounds);
}

SyntheticHistory::~SyntheticHistory() {
    std::filesystem::remove_all(folder_);
}

std::filesystem::path SyntheticHistory::historyFolder() const {
    return review::historyFolderOf(deck());
}

void SyntheticHistory::writeHistory(int cards, ReviewRounds rounds) {
    core::LineList lines;
    lines.load(deck());
    std::vector<std::string> identities;
    for (int card = 0; card < cards; ++card)
        identities.push_back(
            review::toHex(review::identityOf(lines.peek(core::deck_layout::questionLine(card)),
                                             lines.peek(core::deck_layout::answerLine(card)))));
    std::filesystem::create_directories(historyFolder());
    std::string history(review::kHistoryHeader);
    history += '\n';
    std::uint64_t id = 0x9E3779B97F4A7C15ULL;
    for (int round = 0; round < rounds.count; ++round) {
        for (int card = 0; card < cards; ++card) {
            const review::Seconds time =
                rounds.first + round * rounds.spacing + card * rounds.length / cards;
            id = id * 6364136223846793005ULL + 1442695040888963407ULL;
            history += isoUtc(time) + '\t' + identities[card] + '\t' + kGrades[(card + round) % 8] +
                       '\t' + std::to_string(1000 + card % 5000) + '\t' +
                       review::toHex({id, id}).substr(0, 16) + '\n';
        }
    }
    historySize_ = history.size();
    write(historyFile(), history);
}

} // namespace bench
