#pragma once

#include "core/LineList.h"
#include "core/TextCodec.h"

namespace drill {

// How the screen should read a list's bytes: UTF-8 when every line is valid UTF-8 and at least one
// holds a non-ASCII character, Shift-JIS otherwise. One pass over the lines in place, stopping at
// the first line that is not UTF-8; it never copies the list's text.
core::TextEncoding encodingOfLines(const core::LineList& lines) noexcept;

} // namespace drill
