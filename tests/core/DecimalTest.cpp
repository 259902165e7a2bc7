#include "core/Decimal.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(Decimal, ReadsTheLeadingNumberTheForgivingWay) {
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"12", 12},
        {" 12", 12},
        {"\t12", 12},
        {"\t\n\v\f\r 12", 12},
        {"12abc", 12},
        {"12 34", 12},
        {"+7", 7},
        {"-3", -3},
        {"- 3", 0},
        {"+-3", 0},
        {"--3", 0},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"0007", 7},
        {"\x81\x40"s + "12", 0}, // a full-width blank is no white space
        {"\x82\x50\x82\x51", 0}, // full-width digits are no digits
        {"\xA0"s + "12", 0},
        {"12\0"s + "34", 12},
        {"2147483647", 2147483647},
        {"2147483648", INT32_MIN}, // 2^31 wraps
        {"-2147483648", INT32_MIN},
        {"4294967297", 1}, // 2^32 + 1 wraps
        {"4294967296", 0},
        {"-4294967295", 1},
        {"99999999999999999999", 1661992959},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(core::parseDecimal(text), value);
    }
}

TEST(Decimal, WritesSignedDecimalWithoutBlanksOrLeadingZeros) {
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, "0"},
        {7, "7"},
        {-1, "-1"},
        {1000, "1000"},
        {INT32_MAX, "2147483647"},
        {INT32_MIN, "-2147483648"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(core::formatDecimal(value), text);
        EXPECT_EQ(core::parseDecimal(text), value);
    }
}

} // namespace
