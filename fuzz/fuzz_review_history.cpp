// Any bytes as a review history file, and as the review's cache: reading never crashes, every
// review names an identity it read, a line that reads writes back to a line that reads the same,
// and a cache of any bytes gives the same schedule as the history itself. The quick reader of
// review lines reads every line it takes as parseLine does.

#include "FuzzCheck.h"
#include "ScratchFile.h"
#include "core/SafeFile.h"
#include "review/HistoryLine.h"
#include "review/ScheduleCache.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

void write(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    core::replaceFileContents(path, bytes.data(), bytes.size(), core::FlushToDisk::No);
}

bool sameReview(const review::Review& a, const review::Review& b) {
    return a.time == b.time && a.card == b.card && a.grade == b.grade &&
           a.answerMilliseconds == b.answerMilliseconds && a.id == b.id && a.extra == b.extra;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path deck = fuzz::scratchFile("deck.dat");
    const std::filesystem::path cacheFolder = deck.parent_path() / "cache";
    std::filesystem::remove_all(cacheFolder);
    write(review::historyFolderOf(deck) / "reviews-fuzz.tsv", bytes);

    review::QuickReviewReader quick;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        const std::string_view text = bytes.substr(start, end - start);
        const auto parsed = review::parseLine(text);
        review::Review quickly;
        if (quick.read(text, quickly)) {
            const auto* generic = parsed ? std::get_if<review::Review>(&*parsed) : nullptr;
            quickly.extra = generic != nullptr ? generic->extra : std::string();
            fuzz::require(generic != nullptr && sameReview(quickly, *generic),
                          "the quick reader reads a review as parseLine does");
        }
        if (parsed) {
            if (const auto* line = std::get_if<review::Review>(&*parsed)) {
                const auto again = review::parseLine(review::formatLine(*line));
                fuzz::require(again && sameReview(std::get<review::Review>(*again), *line),
                              "a review line writes back to the same review");
            }
        }
        start = end + 1;
    }

    const review::MergedHistory history = review::readHistory(review::historyFolderOf(deck));
    for (const auto& entry : history.reviews)
        fuzz::require(static_cast<std::size_t>(entry.identity()) < history.identities.size(),
                      "every review names an identity read");

    core::LineList lines;
    for (const char* line : {"t", "0", "12", "q", "a", "e"})
        lines.append(line);
    const review::Schedule scratch(lines, history, review::Fsrs(), review::deckFolderOf(deck));
    const std::string cache = "pelnaro-review-cache 4\n" + std::string(bytes);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && std::filesystem::is_directory(cacheFolder)) {
            for (const auto& entry : std::filesystem::directory_iterator(cacheFolder))
                write(entry.path(), cache);
        }
        const review::Schedule cached =
            review::openSchedule(lines, deck, review::Fsrs(), cacheFolder);
        fuzz::require(cached.memory(0).stability == scratch.memory(0).stability &&
                          cached.problems() == scratch.problems(),
                      "the cache gives what the history gives");
    }
    return 0;
}
