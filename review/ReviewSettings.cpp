#include "ReviewSettings.h"

#include "Fsrs.h"
#include "SmallFile.h"
#include "core/Errors.h"
#include "core/SafeFile.h"

#include <charconv>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace review {

namespace {

constexpr const char* kSettingsFile = "review.conf";
// A settings file is three short lines; a larger one is not ours and is not read.
constexpr std::size_t kLargestFile = 64 * 1024;
// Past a few, more sentences about bad lines tell the learner nothing new.
constexpr std::size_t kMostReportedLines = 5;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// What the file held, for a sentence: short, and only printable ASCII, since neither keys nor
// values are anything else and the rest may be any bytes at all.
std::string quoted(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    std::string shown = "「";
    for (const char c : text.substr(0, kLongest))
        shown += c >= 0x20 && c < 0x7F ? c : '?';
    return shown + (text.size() > kLongest ? "…」" : "」");
}

std::string retentionText(double value) {
    char digits[32];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    return std::string(digits, written.ptr);
}

bool parseRetention(std::string_view text, double& value) {
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    if (!(parsed >= Fsrs::kMinimumRetention && parsed <= Fsrs::kMaximumRetention))
        return false;
    value = parsed;
    return true;
}

bool parseFlag(std::string_view text, bool& value) {
    if (text != "yes" && text != "no")
        return false;
    value = text == "yes";
    return true;
}

class SettingsParser {
public:
    SettingsParser(const std::filesystem::path& file, ReviewSettings& settings)
        : file_(core::displayPath(file))
        , settings_(settings) {}

    void parse(std::string_view text) {
        if (text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        int number = 0;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            const std::string_view line = trimmed(text.substr(0, end));
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            ++number;
            if (!line.empty() && !line.starts_with('#'))
                take(number, line);
        }
        if (badLines_ > kMostReportedLines)
            settings_.problems.push_back("設定のファイル " + file_ +
                                         " には、ほかにも読めない行が " +
                                         std::to_string(badLines_ - kMostReportedLines) +
                                         " 行あります。それぞれ初期値を使います");
    }

private:
    void take(int number, std::string_view line) {
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            bad(number, quoted(line) + "は「名前=値」の形ではないので読みません");
            return;
        }
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (key == "desired-retention") {
            if (!parseRetention(value, settings_.desiredRetention))
                bad(number, "目標の記憶率" + quoted(value) + "は " +
                                retentionText(Fsrs::kMinimumRetention) + "〜" +
                                retentionText(Fsrs::kMaximumRetention) + " の数ではないので、" +
                                retentionText(settings_.desiredRetention) + " を使います");
        } else if (key == "typed-answers" || key == "strict-comparison") {
            bool& flag =
                key == "typed-answers" ? settings_.typedAnswers : settings_.strictComparison;
            if (!parseFlag(value, flag))
                bad(number, std::string(key) + " の値" + quoted(value) +
                                "は yes か no ではないので、" + (flag ? "yes" : "no") +
                                " を使います");
        } else {
            bad(number, quoted(key) + "という設定はないので読みません");
        }
    }

    void bad(int number, const std::string& what) {
        if (++badLines_ <= kMostReportedLines)
            settings_.problems.push_back("設定のファイル " + file_ + " の " +
                                         std::to_string(number) + " 行目: " + what);
    }

    std::string file_;
    ReviewSettings& settings_;
    std::size_t badLines_ = 0;
};

} // namespace

std::filesystem::path configFolder() {
    std::filesystem::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/')
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        config = std::filesystem::path(home) / ".config";
    else if (const passwd* account = ::getpwuid(::getuid()); account != nullptr)
        config = std::filesystem::path(account->pw_dir) / ".config";
    return config / "pelnaro";
}

ReviewSettings loadReviewSettings(const std::filesystem::path& folder) {
    ReviewSettings settings;
    const std::filesystem::path file = folder / kSettingsFile;
    const SmallFile read = readSmallFile(file, kLargestFile);
    if (!read.problem.empty())
        settings.problems.push_back("設定のファイル " + core::displayPath(file) + " は" +
                                    read.problem + "。初期値を使います");
    else
        SettingsParser(file, settings).parse(read.text);
    return settings;
}

void saveReviewSettings(const ReviewSettings& settings, const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string contents = "desired-retention=" + retentionText(settings.desiredRetention);
    contents += "\ntyped-answers=";
    contents += settings.typedAnswers ? "yes" : "no";
    contents += "\nstrict-comparison=";
    contents += settings.strictComparison ? "yes" : "no";
    contents += '\n';
    core::replaceFileContents(folder / kSettingsFile, contents.data(), contents.size(),
                              core::FlushToDisk::Yes);
}

} // namespace review
