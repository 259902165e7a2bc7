#include "HistoryRecording.h"

#include "History.h"
#include "HistoryAppend.h"
#include "HistoryLine.h"
#include "Sha256.h"
#include "core/Errors.h"
#include "core/SafeFile.h"

#include <cstdlib>
#include <exception>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace review {

namespace {

// A link or a pipe in this computer's name is passed over for the next name; past a few, the
// folder is not one to write in.
constexpr int kMostOwnNames = 3;

std::filesystem::path dataHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/')
        return xdg;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        return std::filesystem::path(home) / ".local" / "share";
    if (const passwd* account = ::getpwuid(::getuid()); account != nullptr)
        return std::filesystem::path(account->pw_dir) / ".local" / "share";
    return {};
}

std::string hexOf(const std::array<std::uint8_t, 32>& digest, std::size_t bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes; ++i) {
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 0xF];
    }
    return text;
}

std::filesystem::path ownFileIn(const std::filesystem::path& folder, const std::string& computer,
                                std::vector<std::string>& notes) {
    std::filesystem::path file;
    for (int name = 1; name <= kMostOwnNames; ++name) {
        file = folder /
               ("reviews-" + computer + (name == 1 ? "" : "-" + std::to_string(name)) + ".tsv");
        struct stat status {};
        if (::lstat(file.c_str(), &status) != 0 || S_ISREG(status.st_mode))
            return file;
        notes.push_back(std::string(ERefusedHistoryFile(file).what()) +
                        "。この計算機の復習は同じフォルダの別のファイルに書きます");
    }
    throw ERefusedHistoryFile(file);
}

// The whole lines of a file the learner's folder kept, after its header; none where the header
// is not this program's own (a newer program's file is left for it, where it is).
std::optional<std::string> keptLines(const std::filesystem::path& file) {
    const core::FileBytes bytes = core::readWholeFile(file);
    const std::string_view text(bytes.data.get(), bytes.size);
    const std::size_t headerEnd = text.find('\n');
    if (text.empty())
        return std::string(); // made, and killed before its first line
    if (headerEnd == std::string_view::npos || text.substr(0, headerEnd) != kHistoryHeader)
        return std::nullopt;
    const std::size_t lastEnd = text.rfind('\n');
    if (lastEnd == headerEnd)
        return std::string();
    return std::string(text.substr(headerEnd + 1, lastEnd - headerEnd - 1));
}

void moveKeptLines(const std::filesystem::path& userFolder, const std::filesystem::path& target,
                   std::vector<std::string>& notes) {
    std::vector<std::filesystem::path> files;
    std::error_code listed;
    for (const auto& entry : std::filesystem::directory_iterator(userFolder, listed))
        if (entry.path().extension() == ".tsv")
            files.push_back(entry.path());
    bool moved = false;
    for (const std::filesystem::path& file : files) {
        // What cannot be moved now stays where it is, read as before, and is tried again at
        // the next write.
        try {
            const std::optional<std::string> lines = keptLines(file);
            if (!lines)
                continue;
            if (!lines->empty())
                appendHistoryLine(target, *lines);
        } catch (const core::Exception&) {
            return;
        }
        std::error_code error;
        if (!std::filesystem::remove(file, error))
            return;
        moved = true;
    }
    if (!moved)
        return;
    std::error_code error;
    std::filesystem::remove(userFolder, error); // only once empty
    notes.push_back(core::displayPath(userFolder) +
                    " に置いていた復習の履歴を、デッキのフォルダの " + core::displayPath(target) +
                    " に移しました");
}

} // namespace

std::filesystem::path userHistoryFolderOf(const std::filesystem::path& historyFolder) {
    std::error_code error;
    std::filesystem::path deckFolder =
        std::filesystem::absolute(historyFolder, error).lexically_normal().parent_path();
    // The same folder reached by another path (a link to it, "..") keeps the same place.
    if (std::filesystem::path canonical = std::filesystem::weakly_canonical(deckFolder, error);
        !error)
        deckFolder = std::move(canonical);
    const std::filesystem::path home = dataHome();
    if (home.empty())
        return {};
    return home / "pelnaro" / "history" / hexOf(sha256(deckFolder.string()), 8);
}

HistoryRecord recordInHistory(const std::filesystem::path& deck, const std::string& computer,
                              std::string_view lines) {
    const std::filesystem::path folder = historyFolderOf(deck);
    const std::filesystem::path userFolder = userHistoryFolderOf(folder);
    HistoryRecord record;
    std::exception_ptr besideError;
    std::string why;
    try {
        record.file = ownFileIn(folder, computer, record.notes);
        appendHistoryLine(record.file, lines);
        moveKeptLines(userFolder, record.file, record.notes);
        return record;
    } catch (const core::Exception& error) {
        besideError = std::current_exception();
        why = error.what();
    }
    if (userFolder.empty())
        std::rethrow_exception(besideError);
    record.file = userFolder / ("reviews-" + computer + ".tsv");
    try {
        appendHistoryLine(record.file, lines);
    } catch (const core::Exception&) {
        std::rethrow_exception(besideError);
    }
    record.notes.push_back("復習の履歴をデッキのフォルダに書けないので (" + why + ")、" +
                           core::displayPath(userFolder) +
                           " に置きます。書けるようになればデッキのフォルダに移します");
    return record;
}

} // namespace review
