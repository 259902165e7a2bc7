#include "ReviewSettings.h"

#include "Fsrs.h"
#include "core/SafeFile.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace review {

namespace {

constexpr const char* kSettingsFile = "review.conf";
// A settings file is a few lines; anything longer is not ours and is not read whole.
constexpr std::size_t kLongestLine = 256;
constexpr int kMostLines = 64;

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

void parseFlag(std::string_view text, bool& value) {
    if (text == "yes")
        value = true;
    else if (text == "no")
        value = false;
}

void takeLine(std::string_view line, ReviewSettings& settings) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == "desired-retention")
        parseRetention(value, settings.desiredRetention);
    else if (key == "typed-answers")
        parseFlag(value, settings.typedAnswers);
    else if (key == "strict-comparison")
        parseFlag(value, settings.strictComparison);
}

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
    std::ifstream in(folder / kSettingsFile, std::ios::binary);
    std::string line;
    for (int read = 0; read < kMostLines && in; ++read) {
        line.clear();
        char c = 0;
        while (in.get(c) && c != '\n')
            if (line.size() < kLongestLine)
                line += c;
        takeLine(line, settings);
    }
    return settings;
}

void saveReviewSettings(const ReviewSettings& settings, const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    char retention[32];
    const auto written = std::to_chars(retention, retention + sizeof retention,
                                       settings.desiredRetention, std::chars_format::fixed, 2);
    std::string contents = "desired-retention=";
    contents.append(retention, written.ptr);
    contents += "\ntyped-answers=";
    contents += settings.typedAnswers ? "yes" : "no";
    contents += "\nstrict-comparison=";
    contents += settings.strictComparison ? "yes" : "no";
    contents += '\n';
    core::replaceFileContents(folder / kSettingsFile, contents.data(), contents.size(),
                              core::FlushToDisk::Yes);
}

} // namespace review
