#pragma once

#include "core/TextCodec.h"

#include <optional>
#include <string>
#include <string_view>

namespace deck {

// The code point of one UTF-8 character as the user may look it up: "U+20B9F". A byte that
// begins no character reads as U+FFFD.
std::string codePointText(std::string_view character);

// The usual substitute of a character target cannot hold (𠮟 for 叱, a CJK compatibility
// ideograph's unified form, a half-width or full-width form's ordinary one), as UTF-8; nullopt
// where there is none or target cannot hold that either.
std::optional<std::string> usualSubstitute(std::string_view character, core::TextEncoding target);

// The text with every character target cannot hold and that has a usual substitute replaced by
// it; the other characters stay as they are.
std::string withSubstitutes(std::string_view textUtf8, core::TextEncoding target);

} // namespace deck
