#include "HistoryLine.h"

#include "IsoTime.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <sys/random.h>

namespace review {

namespace {

constexpr std::array<std::string_view, 4> kGradeNames = {"again", "hard", "good", "easy"};
constexpr std::string_view kCarryArrow = " -> ";

std::string hex16(std::uint64_t value) {
    std::string text = toHex(CardIdentity{value, value});
    text.resize(16);
    return text;
}

std::optional<std::uint64_t> parseHex16(std::string_view text) {
    if (text.size() != 16)
        return std::nullopt;
    return hexValue(text);
}

// Cuts the next tab-separated field off the front of rest.
std::string_view nextField(std::string_view& rest) {
    const std::size_t tab = rest.find('\t');
    const std::string_view field = rest.substr(0, tab);
    rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
    return field;
}

} // namespace

std::string_view gradeName(Grade grade) {
    return kGradeNames[static_cast<int>(grade) - 1];
}

std::optional<Grade> gradeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kGradeNames.size(); ++i) {
        if (kGradeNames[i] == name)
            return static_cast<Grade>(i + 1);
    }
    return std::nullopt;
}

std::string formatLine(const Review& review) {
    std::string line = formatIsoTime(review.time);
    line += '\t';
    line += toHex(review.card);
    line += '\t';
    line += gradeName(review.grade);
    line += '\t';
    line += std::to_string(review.answerMilliseconds);
    line += '\t';
    line += hex16(review.id);
    if (!review.extra.empty()) {
        line += '\t';
        line += review.extra;
    }
    return line;
}

std::string formatLine(const Carry& carry) {
    return formatIsoTime(carry.carry.time) + '\t' + toHex(carry.carry.from) +
           std::string(kCarryArrow) + toHex(carry.carry.to) + '\t' + hex16(carry.id);
}

std::optional<HistoryLine> parseLine(std::string_view line) {
    std::string_view rest = line;
    const auto time = parseIsoTime(nextField(rest));
    if (!time)
        return std::nullopt;
    const std::string_view card = nextField(rest);
    if (card.size() == 32 + kCarryArrow.size() + 32 && card.substr(32, 4) == kCarryArrow) {
        const auto from = identityFromHex(card.substr(0, 32));
        const auto to = identityFromHex(card.substr(32 + kCarryArrow.size()));
        const auto id = parseHex16(nextField(rest));
        if (!from || !to || !id || !rest.empty())
            return std::nullopt;
        return Carry{{*time, *from, *to}, *id};
    }
    Review review;
    review.time = *time;
    const auto identity = identityFromHex(card);
    const auto grade = gradeFromName(nextField(rest));
    const std::string_view milliseconds = nextField(rest);
    const auto [end, error] = std::from_chars(
        milliseconds.data(), milliseconds.data() + milliseconds.size(), review.answerMilliseconds);
    const auto id = parseHex16(nextField(rest));
    if (!identity || !grade || milliseconds.empty() || error != std::errc() ||
        end != milliseconds.data() + milliseconds.size() || !id)
        return std::nullopt;
    review.card = *identity;
    review.grade = *grade;
    review.id = *id;
    review.extra = std::string(rest);
    return review;
}

std::uint64_t randomReviewId() {
    std::uint64_t id = 0;
    if (::getrandom(&id, sizeof id, 0) != sizeof id)
        throw std::runtime_error("getrandom failed");
    return id;
}

} // namespace review
