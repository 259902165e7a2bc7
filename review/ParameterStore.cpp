#include "ParameterStore.h"

#include "IsoTime.h"
#include "SmallFile.h"
#include "core/Errors.h"
#include "core/SafeFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

namespace review {

namespace {

constexpr std::string_view kPrefix = "parameters-";
constexpr std::string_view kSuffix = ".conf";
// A choice is six short lines; a larger file is not one.
constexpr std::size_t kLargestFile = 16 * 1024;
// One file a computer: a folder with more than this many was filled by something else, and
// reading them all would only slow every opening of the schedule.
constexpr std::size_t kMostFiles = 64;

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

template <typename Number> bool parseNumber(std::string_view text, Number& value) {
    Number parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return false;
    if constexpr (std::is_floating_point_v<Number>)
        if (!std::isfinite(parsed) || parsed < 0)
            return false;
    if constexpr (std::is_integral_v<Number>)
        if (parsed < 0)
            return false;
    value = parsed;
    return true;
}

std::string number(double value) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

// The choice a file holds, or why it cannot be taken (a phrase ending a sentence).
std::optional<ChosenParameters> parseChoice(std::string_view text, std::string& why) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    ChosenParameters chosen;
    bool haveTime = false;
    bool haveParameters = false;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line.starts_with('#'))
            continue;
        const std::string where = " " + std::to_string(lineNumber) + " 行目";
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            why = where + "が「名前=値」の形ではない";
            return std::nullopt;
        }
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        bool good = true;
        if (key == "chosen-at") {
            const std::optional<Seconds> time = parseIsoTime(value);
            good = time.has_value();
            chosen.chosenAt = time.value_or(0);
            haveTime = good;
        } else if (key == "parameters") {
            try {
                chosen.parameters = parseParameters(value);
                haveParameters = true;
            } catch (const ParametersError& error) {
                why = where + "の値が使えない（" + error.what() + "）";
                return std::nullopt;
            }
        } else if (key == "reviews") {
            good = parseNumber(value, chosen.reviews);
        } else if (key == "log-loss-fitted") {
            good = parseNumber(value, chosen.fittedLogLoss);
        } else if (key == "log-loss-default") {
            good = parseNumber(value, chosen.defaultLogLoss);
        } else {
            why = where + "の名前を知らない";
            return std::nullopt;
        }
        if (!good) {
            why = where + "の値が読めない";
            return std::nullopt;
        }
    }
    if (!haveTime || !haveParameters) {
        why = !haveTime ? "選んだ時刻 (chosen-at) がない" : "21 個のパラメータ (parameters) がない";
        return std::nullopt;
    }
    return chosen;
}

} // namespace

std::filesystem::path parametersFileOf(const std::filesystem::path& historyFolder,
                                       const std::string& computer) {
    return historyFolder / (std::string(kPrefix) + computer + std::string(kSuffix));
}

ParametersInForce loadParameters(const std::filesystem::path& historyFolder, Seconds now) {
    ParametersInForce inForce;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(historyFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(kPrefix) && name.ends_with(kSuffix))
            files.push_back(entry.path());
    }
    // The same order everywhere, so two computers break a tie of times alike.
    std::sort(files.begin(), files.end());
    if (files.size() > kMostFiles) {
        inForce.problems.push_back("記憶のパラメータのファイルが " +
                                   core::displayPath(historyFolder) + " に " +
                                   std::to_string(files.size()) + " 個もあるので、名前順で初めの " +
                                   std::to_string(kMostFiles) + " 個だけを読みます");
        files.resize(kMostFiles);
    }
    for (const std::filesystem::path& file : files) {
        const std::string named = "記憶のパラメータのファイル " + core::displayPath(file);
        const SmallFile read = readSmallFile(file, kLargestFile);
        if (!read.problem.empty()) {
            inForce.problems.push_back(named + " は" + read.problem);
            continue;
        }
        std::string why;
        const std::optional<ChosenParameters> chosen = parseChoice(read.text, why);
        if (!chosen) {
            inForce.problems.push_back(named + " は" + why + "ので使いません");
            continue;
        }
        if (chosen->chosenAt > now + kFutureAllowance) {
            inForce.problems.push_back(named + " は選んだ時刻 (" + formatIsoTime(chosen->chosenAt) +
                                       ") がこのコンピュータの時計より 1 日以上先なので使いません。"
                                       "選んだコンピュータの時計を確かめてください");
            continue;
        }
        if (chosen->chosenAt > inForce.chosen.chosenAt)
            inForce.chosen = *chosen;
    }
    return inForce;
}

void saveParameters(const std::filesystem::path& historyFolder, const std::string& computer,
                    const ChosenParameters& chosen) {
    std::error_code ignored;
    std::filesystem::create_directories(historyFolder, ignored);
    const std::string contents =
        "# 記憶のモデルのパラメータ。各コンピュータのファイルのうち選んだ時刻が最も新しいものを"
        "使います\nchosen-at=" +
        formatIsoTime(chosen.chosenAt) + "\nparameters=" + parametersText(chosen.parameters) +
        "\nreviews=" + std::to_string(chosen.reviews) +
        "\nlog-loss-fitted=" + number(chosen.fittedLogLoss) +
        "\nlog-loss-default=" + number(chosen.defaultLogLoss) + '\n';
    core::replaceFileContents(parametersFileOf(historyFolder, computer), contents.data(),
                              contents.size(), core::FlushToDisk::Yes);
}

} // namespace review
