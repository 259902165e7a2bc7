#pragma once

#include <string_view>

namespace imports {

// The header keys this program's export writes for what a deck holds beside its cards, and its
// import reads back.
inline constexpr std::string_view kUnlearnedKey = "unlearned";
inline constexpr std::string_view kFontSizeKey = "font size";
inline constexpr std::string_view kDeckEncodingKey = "deck encoding";

} // namespace imports
