#pragma once

#include "core/Text.h"

#include <gtest/gtest.h>
#include <ostream>

namespace core {

// Lets a failed comparison show a Text's bytes as a string rather than as raw object memory.
inline void PrintTo(const Text& text, std::ostream* out) {
    *out << testing::PrintToString(text.str());
}

} // namespace core
