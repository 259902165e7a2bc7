#include "HistoryLine.h"

#include "IsoTime.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <sys/random.h>

namespace review {

namespace {

constexpr std::array<std::string_view, 4> kGradeNames = {"again", "hard", "good", "easy"};
constexpr std::string_view kCarryArrow = " -> ";
// By CardEventKind.
constexpr std::array<std::string_view, 3> kEventNames = {"learned", "unlearned", "deleted"};

std::optional<CardEventKind> eventFromName(std::string_view name) {
    for (std::size_t i = 0; i < kEventNames.size(); ++i) {
        if (kEventNames[i] == name)
            return static_cast<CardEventKind>(i);
    }
    return std::nullopt;
}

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

// The layout QuickReviewReader reads: YYYY-MM-DDTHH:MM:SS then Z or +HH:MM, a tab, 32 digits,
// a tab.
constexpr std::size_t kTimeWithZ = 20;
constexpr std::size_t kTimeWithOffset = 25;
constexpr std::size_t kGradeStartAfterTime = 1 + 32 + 1;
constexpr std::uint64_t kEachByte = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Eight lower-case hexadecimal digits at text as a number, all eight looked at together instead
// of one at a time through a table.
[[gnu::always_inline]] inline bool eightHexDigits(const char* text, std::uint64_t& value) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, text, 8);
    if constexpr (std::endian::native == std::endian::little)
        bytes = __builtin_bswap64(bytes); // the first digit in the highest byte
    // Each byte below 0x80, plus 0x80 - bound, has its high bit set where it is at least bound,
    // and no carry reaches the next byte.
    const std::uint64_t low = bytes & ~kHighBits;
    const auto atLeast = [low](std::uint64_t bound) { return low + (0x80 - bound) * kEachByte; };
    const std::uint64_t digit = atLeast('0') & ~atLeast('9' + 1);
    const std::uint64_t letter = atLeast('a') & ~atLeast('f' + 1);
    if (((digit | letter) & ~bytes & kHighBits) != kHighBits)
        return false;
    // A letter's low four bits are one to six: nine more make its value.
    std::uint64_t nibbles = (low & 0x0F * kEachByte) + ((low >> 6) & kEachByte) * 9;
    nibbles = (nibbles | nibbles >> 4) & 0x00FF00FF00FF00FFULL;
    nibbles = (nibbles | nibbles >> 8) & 0x0000FFFF0000FFFFULL;
    value = (nibbles | nibbles >> 16) & 0xFFFFFFFFULL;
    return true;
}

[[gnu::always_inline]] inline bool sixteenHexDigits(const char* text, std::uint64_t& value) {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    if (!eightHexDigits(text, high) || !eightHexDigits(text + 8, low))
        return false;
    value = high << 32 | low;
    return true;
}

[[gnu::always_inline]] inline bool twoDigits(const char* text, int& value) {
    if (text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        return false;
    value = (text[0] - '0') * 10 + (text[1] - '0');
    return true;
}

} // namespace

bool QuickReviewReader::read(std::string_view line, Review& review) {
    const char* text = line.data();
    std::size_t timeLength = kTimeWithOffset;
    if (line.size() > kTimeWithZ && text[19] == 'Z')
        timeLength = kTimeWithZ;
    // The shortest grade word and one digit of milliseconds.
    if (line.size() < timeLength + kGradeStartAfterTime + 4 + 1 + 1 + 1 + 16 ||
        text[timeLength] != '\t' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return false;
    // The date's ten bytes compared as two numbers.
    std::uint64_t dateHead = 0;
    std::uint16_t dateTail = 0;
    std::memcpy(&dateHead, text, sizeof dateHead);
    std::memcpy(&dateTail, text + sizeof dateHead, sizeof dateTail);
    if (dateHead != dateHead_ || dateTail != dateTail_ || dateStart_ < 0) {
        // A new date: read as parseIsoTime reads it, and kept for the lines after.
        char midnight[] = "YYYY-MM-DDT00:00:00Z";
        std::memcpy(midnight, text, 10);
        const auto start = parseIsoTime(std::string_view(midnight, sizeof midnight - 1));
        if (!start)
            return false;
        dateHead_ = dateHead;
        dateTail_ = dateTail;
        dateStart_ = *start;
    }
    int hour = 0, minute = 0, second = 0;
    if (!twoDigits(text + 11, hour) || !twoDigits(text + 14, minute) ||
        !twoDigits(text + 17, second) || hour > 23 || minute > 59 || second > 59)
        return false;
    Seconds offset = 0;
    if (timeLength == kTimeWithOffset) {
        int offsetHours = 0, offsetMinutes = 0;
        if ((text[19] != '+' && text[19] != '-') || text[22] != ':' ||
            !twoDigits(text + 20, offsetHours) || !twoDigits(text + 23, offsetMinutes) ||
            offsetMinutes > 59 || offsetHours * 60 + offsetMinutes > 14 * 60)
            return false;
        offset = (offsetHours * 60 + offsetMinutes) * 60 * (text[19] == '-' ? -1 : 1);
    }
    const Seconds time = dateStart_ + hour * 3600 + minute * 60 + second - offset;
    if (time < kEarliestIsoTime || time > kLatestIsoTime)
        return false;

    const char* card = text + timeLength + 1;
    std::uint64_t first = 0, second64 = 0;
    if (card[32] != '\t' || !sixteenHexDigits(card, first) ||
        !sixteenHexDigits(card + 16, second64) || second64 < first)
        return false;
    // The grade word, its tab, then milliseconds: four letters and a tab but for "again".
    const char* rest = card + 33;
    const char* const end = text + line.size();
    Grade grade = Grade::Good;
    if (std::memcmp(rest, "good\t", 5) == 0) {
        grade = Grade::Good;
        rest += 5;
    } else if (std::memcmp(rest, "hard\t", 5) == 0) {
        grade = Grade::Hard;
        rest += 5;
    } else if (std::memcmp(rest, "easy\t", 5) == 0) {
        grade = Grade::Easy;
        rest += 5;
    } else if (end - rest >= 6 && std::memcmp(rest, "again\t", 6) == 0) {
        grade = Grade::Again;
        rest += 6;
    } else {
        return false;
    }
    std::uint32_t milliseconds = 0;
    const char* const digitsStart = rest;
    while (rest < end && *rest >= '0' && *rest <= '9' && rest - digitsStart < 9)
        milliseconds = milliseconds * 10 + static_cast<std::uint32_t>(*rest++ - '0');
    std::uint64_t id = 0;
    if (rest == digitsStart || end - rest < 17 || rest[0] != '\t' ||
        !sixteenHexDigits(rest + 1, id) || (end - rest > 17 && rest[17] != '\t'))
        return false;
    review.time = time;
    review.card = {first, second64};
    review.grade = grade;
    review.answerMilliseconds = milliseconds;
    review.id = id;
    return true;
}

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

std::string formatLine(const EditorEvent& event) {
    return formatIsoTime(event.event.time) + '\t' + toHex(event.event.card) + '\t' +
           std::string(kEventNames[static_cast<std::size_t>(event.event.kind)]) + '\t' +
           hex16(event.id);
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
    const auto identity = identityFromHex(card);
    const std::string_view kind = nextField(rest);
    if (const auto event = eventFromName(kind)) {
        const auto id = parseHex16(nextField(rest));
        if (!identity || !id || !rest.empty())
            return std::nullopt;
        return EditorEvent{{*time, *identity, *event}, *id};
    }
    Review review;
    review.time = *time;
    const auto grade = gradeFromName(kind);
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
