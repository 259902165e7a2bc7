// The decimal rule held against the plainest computation there is: 64-bit arithmetic reduced to
// 32 bits at every step, and the sign applied at the end. Number to text is held against digits
// written out by hand.

#include "FuzzCheck.h"
#include "core/Decimal.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::int64_t kTwoTo32 = std::int64_t{1} << 32;
constexpr std::int64_t kTwoTo31 = std::int64_t{1} << 31;

bool isWhiteSpace(char c) {
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

std::int32_t referenceParse(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isWhiteSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = (value * 10 + (text[i] - '0')) % kTwoTo32;
    if (negative)
        value = (kTwoTo32 - value) % kTwoTo32;
    return static_cast<std::int32_t>(value >= kTwoTo31 ? value - kTwoTo32 : value);
}

std::string referenceFormat(std::int32_t number) {
    std::int64_t magnitude = number < 0 ? -std::int64_t{number} : std::int64_t{number};
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    return number < 0 ? "-" + digits : digits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int32_t number = core::parseDecimal(text);
    fuzz::require(number == referenceParse(text), "text to number follows the decimal rule");

    const std::string written = core::formatDecimal(number);
    fuzz::require(written == referenceFormat(number), "number to text: sign, digits, no zeros");
    fuzz::require(core::parseDecimal(written) == number, "a written number reads back");
    return 0;
}
