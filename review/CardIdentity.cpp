#include "CardIdentity.h"

#include "Xxh64.h"

#include <utility>

namespace review {

namespace {

void appendHex(std::string& out, std::uint64_t value) {
    constexpr char kDigits[] = "0123456789abcdef";
    for (int shift = 60; shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xF];
}

std::optional<std::uint64_t> hexValue(std::string_view digits) {
    std::uint64_t value = 0;
    for (const char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value;
}

} // namespace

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
