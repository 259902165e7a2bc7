#include "Decimal.h"

namespace core {

std::int32_t parseDecimal(std::string_view text) noexcept {
    std::size_t i = 0;
    const auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned arithmetic wraps by definition, which is exactly the 32-bit wrap the format has.
    std::uint32_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
        ++i;
    }
    if (negative)
        value = 0u - value;
    return static_cast<std::int32_t>(value);
}

std::string formatDecimal(std::int32_t value) {
    return std::to_string(value);
}

bool isPlainDecimal(std::string_view text) noexcept {
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    if (text.empty() || text.size() > 9)
        return false;
    for (const char byte : text) {
        if (byte < '0' || byte > '9')
            return false;
    }
    return true;
}

} // namespace core
