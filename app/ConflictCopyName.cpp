#include "ConflictCopyName.h"

#include <string>

namespace app {

namespace {

// A name read from the front, one expected piece after another; every read that fails leaves the
// reader failed, so a chain of reads needs one check at its end.
class NameReader {
public:
    explicit NameReader(std::string_view text)
        : rest_(text) {}

    bool failed() const { return failed_; }
    bool atEnd() const { return !failed_ && rest_.empty(); }
    std::string_view rest() const { return rest_; }

    NameReader& literal(std::string_view expected) {
        if (!failed_ && rest_.starts_with(expected))
            rest_.remove_prefix(expected.size());
        else
            failed_ = true;
        return *this;
    }
    // Exactly count digits, whose value lies from low to high.
    NameReader& number(std::size_t count, int low, int high) {
        int value = 0;
        for (std::size_t i = 0; i < count && !failed_; ++i) {
            if (i >= rest_.size() || rest_[i] < '0' || rest_[i] > '9')
                failed_ = true;
            else
                value = value * 10 + (rest_[i] - '0');
        }
        if (!failed_ && (value < low || value > high))
            failed_ = true;
        if (!failed_)
            rest_.remove_prefix(count);
        return *this;
    }
    // YYYY-MM-DD, or YYYYMMDD without separator.
    NameReader& date(std::string_view separator) {
        return number(4, 1970, 9999)
            .literal(separator)
            .number(2, 1, 12)
            .literal(separator)
            .number(2, 1, 31);
    }
    // HHMMSS.
    NameReader& time() { return number(2, 0, 23).number(2, 0, 59).number(2, 0, 59); }
    // The text up to the first of the stop bytes, at least one byte of it.
    std::string_view upTo(std::string_view stops) {
        const std::size_t end = rest_.find_first_of(stops);
        if (failed_ || end == 0 || end == std::string_view::npos) {
            failed_ = true;
            return {};
        }
        const std::string_view taken = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return taken;
    }

private:
    std::string_view rest_;
    bool failed_ = false;
};

bool isUpperOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Syncthing's short device id: seven letters and digits of base 32.
bool isDeviceId(std::string_view text) {
    if (text.size() != 7)
        return false;
    for (const char c : text) {
        if (!isUpperOrDigit(c))
            return false;
    }
    return true;
}

// A Windows computer name: up to 15 letters, digits and hyphens, at least one letter, no
// hyphen at either end (so "2" or "2-3" is a numbered copy, not a computer).
bool isComputerName(std::string_view text) {
    if (text.empty() || text.size() > 15 || text.front() == '-' || text.back() == '-')
        return false;
    bool letter = false;
    for (const char c : text) {
        const bool isLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        letter = letter || isLetter;
        if (!isLetter && !(c >= '0' && c <= '9') && c != '-')
            return false;
    }
    return letter;
}

bool isSyncthing(std::string_view middle) {
    NameReader reader(middle);
    reader.literal(".sync-conflict-").date("").literal("-").time().literal("-");
    return !reader.failed() && isDeviceId(reader.rest());
}

bool isNextcloud(std::string_view middle) {
    NameReader underscore(middle);
    if (underscore.literal("_conflict-").date("").literal("-").time().atEnd())
        return true;
    // " (conflicted copy 2026-01-05 213000)", with a user's name before the date in some
    // versions.
    NameReader reader(middle);
    reader.literal(" (conflicted copy ");
    if (reader.failed())
        return false;
    NameReader dated = reader;
    if (dated.date("-").literal(" ").time().literal(")").atEnd())
        return true;
    reader.upTo(" ()");
    return reader.literal(" ").date("-").literal(" ").time().literal(")").atEnd();
}

bool isDropbox(std::string_view middle) {
    // The computer's name may hold an apostrophe of its own ("Ann's PC's conflicted copy"), so
    // the words are looked for from the end.
    if (!middle.starts_with(" ("))
        return false;
    std::size_t words = std::string_view::npos;
    std::size_t wordsLength = 0;
    for (const std::string_view form : {std::string_view("'s conflicted copy "),
                                        std::string_view("\xE2\x80\x99s conflicted copy ")}) {
        const std::size_t at = middle.rfind(form);
        if (at != std::string_view::npos && at > 2 &&
            (words == std::string_view::npos || at > words)) {
            words = at;
            wordsLength = form.size();
        }
    }
    if (words == std::string_view::npos ||
        middle.substr(2, words - 2).find_first_of("()") != std::string_view::npos)
        return false;
    NameReader reader(middle.substr(words + wordsLength));
    reader.date("-").literal(")");
    if (reader.atEnd())
        return true;
    // A second copy of the same day: " (1)".
    return reader.literal(" (").number(1, 1, 9).literal(")").atEnd();
}

bool isOneDrive(std::string_view middle) {
    return middle.size() > 1 && middle.front() == '-' && isComputerName(middle.substr(1));
}

} // namespace

std::optional<SyncTool> conflictCopyTool(std::string_view deckName, std::string_view name) {
    const std::size_t dot = deckName.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && dot > 0;
    const std::string_view stem = hasExtension ? deckName.substr(0, dot) : deckName;
    const std::string_view extension = hasExtension ? deckName.substr(dot) : std::string_view();
    if (stem.empty() || name.size() <= deckName.size() || !name.starts_with(stem) ||
        !name.ends_with(extension))
        return std::nullopt;
    const std::string_view middle =
        name.substr(stem.size(), name.size() - stem.size() - extension.size());
    if (isSyncthing(middle))
        return SyncTool::Syncthing;
    if (isNextcloud(middle))
        return SyncTool::Nextcloud;
    if (isDropbox(middle))
        return SyncTool::Dropbox;
    if (isOneDrive(middle))
        return SyncTool::OneDrive;
    return std::nullopt;
}

bool nameAloneTells(SyncTool tool) {
    return tool != SyncTool::OneDrive;
}

} // namespace app
