#include "CardIdentity.h"

#include "Xxh64.h"

#include <array>
#include <utility>

namespace review {

namespace {

void appendHex(std::string& out, std::uint64_t value) {
    constexpr char kDigits[] = "0123456789abcdef";
    for (int shift = 60; shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xF];
}

// The value of each byte as a lower-case hexadecimal digit, or 16 for any other byte: ten
// million history lines hold 480 million digits.
constexpr auto kHexValues = [] {
    std::array<std::uint8_t, 256> values{};
    values.fill(16);
    for (int digit = 0; digit < 10; ++digit)
        values['0' + digit] = static_cast<std::uint8_t>(digit);
    for (int digit = 0; digit < 6; ++digit)
        values['a' + digit] = static_cast<std::uint8_t>(10 + digit);
    return values;
}();

} // namespace

std::optional<std::uint64_t> hexValue(std::string_view digits) {
    std::uint64_t value = 0;
    unsigned invalid = 0;
    for (const char c : digits) {
        const std::uint8_t digit = kHexValues[static_cast<unsigned char>(c)];
        invalid |= digit;
        value = value << 4 | (digit & 0xF);
    }
    if (invalid & 16)
        return std::nullopt;
    return value;
}

std::uint64_t sideHash(std::string_view side) {
    while (!side.empty() && (side.back() == ' ' || side.back() == '\t'))
        side.remove_suffix(1);
    return xxh64(side);
}

CardIdentity identityOf(std::string_view question, std::string_view answer) {
    std::uint64_t a = sideHash(question);
    std::uint64_t b = sideHash(answer);
    if (b < a)
        std::swap(a, b);
    return {a, b};
}

std::string toHex(const CardIdentity& identity) {
    std::string hex;
    hex.reserve(32);
    appendHex(hex, identity.first);
    appendHex(hex, identity.second);
    return hex;
}

std::optional<CardIdentity> identityFromHex(std::string_view hex) {
    if (hex.size() != 32)
        return std::nullopt;
    const auto first = hexValue(hex.substr(0, 16));
    const auto second = hexValue(hex.substr(16));
    if (!first || !second || *second < *first)
        return std::nullopt;
    return CardIdentity{*first, *second};
}

} // namespace review
