#include "History.h"

#include "HistoryLine.h"
#include "HistoryRecording.h"
#include "IdentityTable.h"
#include "IsoTime.h"
#include "core/Errors.h"
#include "core/FileDescriptor.h"
#include "core/SafeFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace review {

namespace {

constexpr std::string_view kFolderName = "pelnaro-history";
constexpr std::string_view kFileSuffix = ".tsv";
// Seconds since 1970 must fit the packed entry.
constexpr Seconds kLatestTime = 0xFFFFFFFFLL;

std::string lineNumbers(const std::vector<std::int64_t>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < 5; ++i)
        text += (i == 0 ? "" : "、") + std::to_string(lines[i]);
    if (lines.size() > 5)
        text += " ほか";
    return text;
}

class FolderReader {
public:
    FolderReader(MergedHistory& merged, Seconds now)
        : merged_(merged)
        , leaveOutAfter_(now + kFutureAllowance) {}

    // The file is read a piece at a time into one small buffer and its lines taken while the
    // piece is in the processor's cache, instead of whole into memory first: ten million reviews
    // read in a fifth less processor time (README, Benchmarks).
    FileExtent readFile(const std::filesystem::path& file) {
        const std::size_t reviewsBefore = merged_.reviews.size();
        const std::size_t carriesBefore = merged_.carries.size();
        const std::size_t eventsBefore = merged_.events.size();
        const std::size_t problemsBefore = merged_.problems.size();
        try {
            return readPieces(file);
        } catch (const core::Exception& error) {
            // Nothing of a file that could not be read whole is counted.
            pendingCount_ = 0;
            merged_.reviews.resize(reviewsBefore);
            merged_.carries.resize(carriesBefore);
            merged_.events.resize(eventsBefore);
            merged_.problems.resize(problemsBefore);
            problem(file, std::string("を読めません (") + error.what() +
                              ")。ファイルの権限を確かめてください。その中の復習は数えません");
            return {};
        }
    }

    // The lines of text, which stands in the file after the extent's lines; the extent after
    // them comes back.
    FileExtent readLines(const std::filesystem::path& file, std::string_view text,
                         FileExtent extent) {
        reserveFor(text.size());
        FileReading reading;
        reading.extent = extent;
        const std::size_t parsed = readWholeLines(reading, text);
        finishFile(file, reading, text.substr(parsed));
        return reading.extent;
    }

    // Puts all reviews in the order of time and keeps each review once. A file is written in
    // the order of time, so one file is in order already and the sort is skipped; only reviews
    // of the same second need comparing for copies.
    void finish() {
        auto& reviews = merged_.reviews;
        const auto earlier = [](const MergedHistory::Entry& a, const MergedHistory::Entry& b) {
            return a.time < b.time;
        };
        if (!std::is_sorted(reviews.begin(), reviews.end(), earlier))
            std::stable_sort(reviews.begin(), reviews.end(), earlier);
        const auto byId = [](const MergedHistory::Entry& a, const MergedHistory::Entry& b) {
            return a.id < b.id;
        };
        const auto sameId = [](const MergedHistory::Entry& a, const MergedHistory::Entry& b) {
            return a.id == b.id;
        };
        auto kept = reviews.begin();
        auto run = reviews.begin();
        while (run != reviews.end()) {
            const std::uint32_t time = run->time;
            const auto runEnd =
                std::find_if(run, reviews.end(),
                             [time](const MergedHistory::Entry& e) { return e.time != time; });
            auto last = runEnd;
            if (runEnd - run > 1) {
                std::sort(run, runEnd, byId);
                last = std::unique(run, runEnd, sameId);
            }
            // Nothing moves until a first copy was left out: ten million reviews are 240 MB.
            kept = kept == run ? last : std::move(run, last, kept);
            run = runEnd;
        }
        reviews.erase(kept, reviews.end());
        if (!reviews.empty())
            merged_.times.latestTaken = reviews.back().time;
        std::stable_sort(
            merged_.carries.begin(), merged_.carries.end(),
            [](const IdentityCarry& a, const IdentityCarry& b) { return a.time < b.time; });
        std::stable_sort(merged_.events.begin(), merged_.events.end(),
                         [](const CardEvent& a, const CardEvent& b) { return a.time < b.time; });
    }

private:
    // What the reading of one file found so far.
    struct FileReading {
        FileExtent extent;
        std::vector<std::int64_t> badLines;
        std::vector<std::int64_t> futureLines;
        Seconds earliestFuture = ReviewTimes::kNoneLeftOut;
    };

    FileExtent readPieces(const std::filesystem::path& file) {
        // Without waiting, so a pipe put in the file's place cannot hold the program here.
        const core::FileDescriptor descriptor(
            ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        struct stat status {};
        if (descriptor.get() < 0 || ::fstat(descriptor.get(), &status) != 0 ||
            !S_ISREG(status.st_mode))
            throw core::EFOpenError(file);
        const auto size = static_cast<std::uint64_t>(status.st_size);
        reserveFor(static_cast<std::size_t>(size));
        // A line longer than a piece makes the buffer grow to hold it.
        constexpr std::size_t kPiece = 256 * 1024;
        std::string buffer(kPiece, '\0');
        std::size_t begun = 0; // bytes at the buffer's front of a line not yet ended
        std::uint64_t done = 0;
        bool headerRead = false;
        FileReading reading;
        while (done < size) {
            if (buffer.size() < begun + kPiece)
                buffer.resize(begun + kPiece);
            const ssize_t got =
                ::read(descriptor.get(), buffer.data() + begun,
                       static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size - done)));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw core::EReadError();
            if (got == 0)
                break; // the file shrank meanwhile: take what is there
            done += static_cast<std::uint64_t>(got);
            const std::string_view read(buffer.data(), begun + static_cast<std::size_t>(got));
            // Only the new bytes are looked through for a line end, so that a line of
            // gigabytes is not looked through again for every piece.
            if (read.find('\n', begun) == std::string_view::npos) {
                begun = read.size();
                continue;
            }
            std::size_t taken = 0;
            if (!headerRead) {
                const std::size_t headerEnd = read.find('\n');
                if (!checkHeader(file, read.substr(0, headerEnd)))
                    return {};
                reading.extent = {1, headerEnd + 1, {}};
                reading.extent.counted.add(read.substr(0, headerEnd + 1));
                taken = headerEnd + 1;
                headerRead = true;
            }
            taken += readWholeLines(reading, read.substr(taken));
            begun = read.size() - taken;
            std::memmove(buffer.data(), buffer.data() + taken, begun);
        }
        const std::string_view rest(buffer.data(), begun);
        if (!headerRead) {
            // A kill between making the file and its first write leaves it empty.
            if (!rest.empty())
                checkHeader(file, rest);
            return {};
        }
        finishFile(file, reading, rest);
        return reading.extent;
    }

    void reserveFor(std::size_t bytes) {
        // No history line is shorter than this (a time without seconds, in UTC), so the entries
        // never need moving as they grow.
        constexpr std::size_t kShortestLine = 74;
        merged_.reviews.reserve(merged_.reviews.size() + bytes / kShortestLine);
    }

    // Takes the lines of text up to its last line end; how many bytes they were comes back.
    std::size_t readWholeLines(FileReading& reading, std::string_view text) {
        FileExtent& extent = reading.extent;
        std::size_t position = 0;
        while (position < text.size()) {
            const std::size_t end = text.find('\n', position);
            if (end == std::string_view::npos)
                break;
            std::string_view line = text.substr(position, end - position);
            ++extent.lines;
            position = end + 1;
            // A file converted to CR LF line ends by a tool or an editor reads as it did.
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            if (line == kHistoryHeader)
                continue; // two programs started the file at once
            const std::optional<Seconds> future = take(line);
            if (!future) {
                reading.badLines.push_back(extent.lines);
            } else if (*future != kTaken) {
                reading.futureLines.push_back(extent.lines);
                reading.earliestFuture = std::min(reading.earliestFuture, *future);
            }
        }
        extent.bytes += position;
        extent.counted.add(text.substr(0, position));
        return position;
    }

    // Reports what the file's reading found; rest is what followed its last line end.
    void finishFile(const std::filesystem::path& file, const FileReading& reading,
                    std::string_view rest) {
        if (!rest.empty()) {
            problem(file, "の最後の行 (" + std::to_string(reading.extent.lines + 1) +
                              " 行目) が途中で切れています。書いている途中で止まった記録なので"
                              "数えません。そのままで構いません (次の復習は新しい行に書きます)");
        }
        numberPending();
        if (!reading.badLines.empty()) {
            problem(file, "の " + std::to_string(reading.badLines.size()) +
                              " 行が履歴の行として読めません (" + lineNumbers(reading.badLines) +
                              " 行目)。その行は数えず、ファイルはそのまま残します。"
                              "直すときはその行をテキストエディターで確かめてください");
        }
        if (!reading.futureLines.empty()) {
            merged_.times.earliestLeftOut =
                std::min(merged_.times.earliestLeftOut, reading.earliestFuture);
            problem(file, "の " + std::to_string(reading.futureLines.size()) + " 件の復習 (" +
                              lineNumbers(reading.futureLines) + " 行目、早いもので " +
                              formatIsoTime(reading.earliestFuture) +
                              ") はこのコンピューターの時計より 1 日以上先の日時です。"
                              "その日時が来るまで数えません。書いたコンピューターの時計を"
                              "確かめてください (行はそのまま残します)");
        }
    }

    bool checkHeader(const std::filesystem::path& file, std::string_view header) {
        if (header.ends_with('\r'))
            header.remove_suffix(1);
        const std::size_t tab = header.find('\t');
        if (header.substr(0, tab) != kHistoryFormatName || tab == std::string_view::npos) {
            problem(file, "は復習の履歴のファイルではありません。読まずにそのまま残します。"
                          "要らないファイルなら履歴のフォルダの外へ移してください");
            return false;
        }
        int version = 0;
        for (const char c : header.substr(tab + 1)) {
            if (c < '0' || c > '9' || version > 100000) {
                problem(file, "の 1 行目 (履歴の版) が読めません。読まずにそのまま残します。"
                              "1 行目が「" +
                                  std::string(kHistoryFormatName) +
                                  "」、タブ、版の数字になっているか確かめてください");
                return false;
            }
            version = version * 10 + (c - '0');
        }
        if (version > kHistoryVersion) {
            problem(file, "は新しい版 (" + std::to_string(version) +
                              ") のプログラムが書いた履歴です。読まずにそのまま残します。"
                              "このプログラムを新しくすると読めます");
            return false;
        }
        return true;
    }

    // What a line gave: nothing where it is no history line, kTaken where it was counted, or the
    // time of a review left out for lying in the future.
    static constexpr Seconds kTaken = -1;
    std::optional<Seconds> take(std::string_view line) {
        if (quick_.read(line, quickReview_))
            return take(quickReview_);
        const auto parsed = parseLine(line);
        if (!parsed)
            return std::nullopt;
        if (const Carry* carry = std::get_if<Carry>(&*parsed)) {
            merged_.carries.push_back(carry->carry);
            return kTaken;
        }
        if (const EditorEvent* event = std::get_if<EditorEvent>(&*parsed)) {
            merged_.events.push_back(event->event);
            return kTaken;
        }
        return take(std::get<Review>(*parsed));
    }
    std::optional<Seconds> take(const Review& review) {
        if (review.time < 0 || review.time > kLatestTime)
            return std::nullopt;
        if (review.time > leaveOutAfter_)
            return review.time;
        identities_.prefetch(review.card);
        pending_[pendingCount_++] = {static_cast<std::uint32_t>(review.time), review.card,
                                     review.grade, review.id, review.answerMilliseconds};
        if (pendingCount_ == pending_.size())
            numberPending();
        return kTaken;
    }

    // Numbers the identities of the reviews read since the last call. Their slots were asked
    // for as each line was read, so the lookups overlap their cache misses: a seventh less
    // processor time to read a million cards' reviews (README, Benchmarks).
    void numberPending() {
        for (std::size_t i = 0; i < pendingCount_; ++i) {
            const PendingReview& review = pending_[i];
            const std::int32_t number = identities_.number(review.card);
            if (static_cast<std::size_t>(number) == merged_.identities.size())
                merged_.identities.push_back(review.card);
            merged_.reviews.push_back(
                {review.time,
                 static_cast<std::uint32_t>(number) << 3 | static_cast<std::uint32_t>(review.grade),
                 review.id, review.milliseconds});
        }
        pendingCount_ = 0;
    }

    // message goes on from the file's name, as one sentence naming what to do.
    void problem(const std::filesystem::path& file, const std::string& message) {
        merged_.problems.push_back("復習の履歴 " + core::displayPath(file) + " " + message);
    }

    struct PendingReview {
        std::uint32_t time;
        CardIdentity card;
        Grade grade;
        std::uint64_t id;
        std::uint32_t milliseconds;
    };

    MergedHistory& merged_;
    Seconds leaveOutAfter_;
    IdentityTable identities_;
    QuickReviewReader quick_;
    Review quickReview_;
    std::array<PendingReview, 16> pending_{};
    std::size_t pendingCount_ = 0;
};

} // namespace

std::filesystem::path historyFolderOf(const std::filesystem::path& deck) {
    return deck.parent_path() / kFolderName;
}

std::filesystem::path historyFileOf(const std::filesystem::path& deck,
                                    const std::string& computer) {
    return historyFolderOf(deck) / ("reviews-" + computer + std::string(kFileSuffix));
}

std::vector<std::filesystem::path> historyFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& listed : {folder, userHistoryFolderOf(folder)}) {
        std::error_code error;
        if (!std::filesystem::is_directory(listed, error))
            continue;
        const std::size_t first = files.size();
        for (const auto& entry : std::filesystem::directory_iterator(listed, error)) {
            if (entry.path().extension() == kFileSuffix)
                files.push_back(entry.path());
        }
        // The same order on every run, so problems are reported alike.
        std::sort(files.begin() + static_cast<std::ptrdiff_t>(first), files.end());
    }
    return files;
}

Seconds computerClock() {
    return static_cast<Seconds>(std::time(nullptr));
}

MergedHistory readHistory(const std::filesystem::path& folder, std::vector<FileExtent>* extents,
                          Seconds now) {
    MergedHistory merged;
    FolderReader reader(merged, now);
    bool keptElsewhere = false;
    for (const auto& file : historyFiles(folder)) {
        const FileExtent extent = reader.readFile(file);
        if (extents != nullptr)
            extents->push_back(extent);
        keptElsewhere = keptElsewhere || file.parent_path() != folder;
    }
    reader.finish();
    if (keptElsewhere)
        merged.problems.push_back("復習の履歴の一部を、デッキのフォルダに書けなかったため " +
                                  core::displayPath(userHistoryFolderOf(folder)) +
                                  " に置いています。書けるようになればデッキのフォルダに移します");
    return merged;
}

MergedHistory readHistoryTail(const std::filesystem::path& file, FileExtent& extent, Seconds now) {
    MergedHistory merged;
    FolderReader reader(merged, now);
    // Without waiting, so a pipe put in the file's place cannot hold the program here.
    const core::FileDescriptor descriptor(
        ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat status {};
    if (descriptor.get() < 0 || ::fstat(descriptor.get(), &status) != 0 ||
        !S_ISREG(status.st_mode) || static_cast<std::uint64_t>(status.st_size) < extent.bytes) {
        merged.problems.push_back("復習の履歴 " + core::displayPath(file) +
                                  " を読めません。ファイルの権限を確かめてください");
        return merged;
    }
    std::string tail(static_cast<std::size_t>(status.st_size) - extent.bytes, '\0');
    std::size_t done = 0;
    while (done < tail.size()) {
        const ssize_t got = ::pread(descriptor.get(), tail.data() + done, tail.size() - done,
                                    static_cast<off_t>(extent.bytes + done));
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    tail.resize(done);
    extent = reader.readLines(file, tail, extent);
    reader.finish();
    return merged;
}

} // namespace review
