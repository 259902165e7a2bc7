// A deck's history folder made from the input, the schedule opened once so that its kept files
// are written, and then, as the input says, those files and the history files damaged or changed
// the ways disks and sync tools do it (bits flipped, pages zeroed, files cut short, history files
// rewritten in place with their size and times kept, bytes appended, a file replaced by a longer
// copy) and the clock moved on or set back; after each step the schedule opened the cached way
// must be the one a fresh replay of the whole history gives, statistics' days included.

#include "FuzzCheck.h"
#include "ScratchFile.h"
#include "core/DeckLayout.h"
#include "core/FileDescriptor.h"
#include "core/SafeFile.h"
#include "review/HistoryLine.h"
#include "review/IdentityReplay.h"
#include "review/ScheduleCache.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kCards = 6;
constexpr review::Seconds kFirstDay = 1'767'000'000; // the last days of 2025
constexpr review::Seconds kDay = 86400;

class Input {
public:
    explicit Input(std::string_view bytes)
        : bytes_(bytes) {}
    bool empty() const { return bytes_.empty(); }
    std::uint8_t next() {
        if (bytes_.empty())
            return 0;
        const auto value = static_cast<std::uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return value;
    }
    std::uint32_t next16() {
        const std::uint32_t low = next();
        return low | static_cast<std::uint32_t>(next()) << 8;
    }

private:
    std::string_view bytes_;
};

void write(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    core::replaceFileContents(path, bytes.data(), bytes.size(), core::FlushToDisk::No);
}

std::string read(const std::filesystem::path& path) {
    const core::FileBytes bytes = core::readWholeFile(path);
    return {bytes.data.get(), bytes.size};
}

// Writes bytes over the file's own, as `rsync --inplace -t` does: the same file, its times put
// back.
void rewriteInPlace(const std::filesystem::path& path, std::string_view bytes) {
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0)
        return;
    const core::FileDescriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (file.get() < 0 || ::write(file.get(), bytes.data(), bytes.size()) < 0)
        return;
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ::futimens(file.get(), times);
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class Folder {
public:
    Folder() {
        std::filesystem::remove_all(deck_.parent_path());
        for (const char* line : {"t", "0", "12"})
            lines_.append(line);
        for (int card = 0; card < kCards; ++card) {
            // Two cards share an answer, so one is found by its question alone.
            lines_.append(core::Text("q" + std::to_string(card)));
            lines_.append(core::Text(card == 5 ? std::string("a0") : "a" + std::to_string(card)));
            lines_.append("");
        }
    }

    std::filesystem::path history() const { return review::historyFolderOf(deck_); }
    std::filesystem::path cache() const { return deck_.parent_path() / "cache"; }
    std::filesystem::path historyFile(std::uint8_t which) const {
        return history() / ("reviews-" + std::to_string(which % 3) + ".tsv");
    }

    // A well-formed line reviewing a card (or one not in the deck) some days into the history.
    std::string reviewLine(Input& input) {
        review::Review review;
        const std::uint8_t card = input.next();
        const int index = card % (kCards + 1);
        review.card = index == kCards
                          ? review::identityOf("gone", "gone")
                          : review::identityOf(lines_.peek(core::deck_layout::questionLine(index)),
                                               lines_.peek(core::deck_layout::answerLine(index)));
        review.time = kFirstDay + input.next16() * (kDay / 64);
        review.grade = static_cast<review::Grade>(1 + card / 64);
        // Now and then the id of an earlier line: a copy of a review read twice.
        review.id = card % 16 == 15 && lastId_ > 0 ? lastId_ : ++lastId_;
        return review::formatLine(review) + "\n";
    }

    void append(const std::filesystem::path& file, std::string_view bytes) {
        std::string all =
            std::filesystem::exists(file) ? read(file) : "pelnaro-review-history\t1\n";
        write(file, all + std::string(bytes));
    }

    void holdCachedToFresh(review::Seconds now, bool withDays) {
        const review::Fsrs fsrs;
        const review::MergedHistory merged = review::readHistory(history(), nullptr, now);
        const review::Schedule fresh(lines_, merged, fsrs, review::deckFolderOf(deck_));
        review::ReviewDays days;
        const review::Schedule cached =
            review::openSchedule(lines_, deck_, fsrs, cache(), withDays ? &days : nullptr, now);
        for (std::int32_t card = 0; card < kCards; ++card) {
            const review::CardMemory& a = cached.memory(card);
            const review::CardMemory& b = fresh.memory(card);
            fuzz::require(a.stability == b.stability && a.difficulty == b.difficulty &&
                              a.lastReview == b.lastReview && a.lastDay == b.lastDay &&
                              a.dueDay == b.dueDay,
                          "a card's memory from the caches is the fresh replay's");
        }
        fuzz::require(cached.problems() == fresh.problems(),
                      "the problems from the caches are the fresh replay's");
        fuzz::require(cached.firstCountedDay() == fresh.firstCountedDay() ||
                          fresh.reviewsPerDay().empty(),
                      "the first day counted is the fresh replay's");
        fuzz::require(cached.reviewsPerDay() == fresh.reviewsPerDay(),
                      "the reviews a day are the fresh replay's");
        if (withDays) {
            const review::ReviewDays freshDays = review::replayByIdentity(merged, fsrs).days;
            fuzz::require(days.days.size() == freshDays.days.size() &&
                              (days.days.empty() || days.firstDay == freshDays.firstDay),
                          "the statistics' days are the fresh replay's");
            for (std::size_t day = 0; day < days.days.size(); ++day)
                fuzz::require(days.days[day].byGrade == freshDays.days[day].byGrade &&
                                  days.days[day].mature == freshDays.days[day].mature &&
                                  days.days[day].milliseconds == freshDays.days[day].milliseconds,
                              "a statistics' day is the fresh replay's");
        }
    }

private:
    std::filesystem::path deck_ = fuzz::scratchFile("caches/deck.dat");
    core::LineList lines_;
    std::uint64_t lastId_ = 0;
};

// Damages or changes one file as the input says.
void change(Folder& folder, Input& input, review::Seconds& now) {
    const std::uint8_t what = input.next();
    const std::uint32_t at = input.next16();
    if (what % 8 == 7) {
        // The clock goes on some days, or is set back a few.
        now += (static_cast<review::Seconds>(at % 64) - 8) * kDay;
        return;
    }
    if (what % 8 == 6) {
        const std::filesystem::path file = folder.historyFile(input.next());
        folder.append(file, folder.reviewLine(input));
        return;
    }
    const bool aKeptFile = what % 2 == 0;
    const std::vector<std::filesystem::path> files =
        filesIn(aKeptFile ? folder.cache() : folder.history());
    if (files.empty())
        return;
    const std::filesystem::path& file = files[input.next() % files.size()];
    std::string bytes = read(file);
    const std::size_t position = bytes.empty() ? 0 : at % bytes.size();
    switch (what % 8 / 2) {
    case 0: // a bit flipped
        if (!bytes.empty())
            bytes[position] = static_cast<char>(bytes[position] ^ (1 << (at >> 13)));
        break;
    case 1: // a page zeroed, or a byte changed (a grade, a digit) keeping the size
        if (aKeptFile)
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(position / 4096 * 4096),
                      bytes.begin() + static_cast<std::ptrdiff_t>(
                                          std::min(bytes.size(), position / 4096 * 4096 + 4096)),
                      '\0');
        else if (!bytes.empty())
            bytes[position] = "0123456789abcdefghnrsty\t\n"[input.next() % 25];
        break;
    case 2: // cut short
        bytes.resize(position);
        break;
    default: // bytes appended in place, or a longer copy put in the file's place
        if (input.next() % 2 == 0) {
            write(file, bytes + folder.reviewLine(input));
            return;
        }
        bytes += aKeptFile ? std::string(at % 64, static_cast<char>(at)) : folder.reviewLine(input);
        break;
    }
    rewriteInPlace(file, bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(std::string_view(reinterpret_cast<const char*>(data), size));
    Folder folder;
    const int reviews = input.next() % 24;
    for (int i = 0; i < reviews; ++i) {
        const std::uint8_t which = input.next();
        folder.append(folder.historyFile(which), folder.reviewLine(input));
    }
    review::Seconds now = kFirstDay + (input.next() % 128) * kDay;
    // The first open writes the kept files; each later one may take them.
    folder.holdCachedToFresh(now, false);
    for (int step = 0; step < 12 && !input.empty(); ++step) {
        change(folder, input, now);
        folder.holdCachedToFresh(now, step % 3 == 2);
    }
    return 0;
}
