#pragma once

#include "core/LineList.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace testing_support {

// Puts the lines of bytes held in memory into the list, by the splitting rule a load uses: the
// way a test, a fuzz target or a benchmark sets up a deck without a file.
inline void assignBytes(core::LineList& list, std::string_view bytes) {
    std::shared_ptr<char[]> buffer(new char[bytes.empty() ? 1 : bytes.size()]);
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    list.assign(std::move(buffer), bytes.size());
}

// The bytes a save of the list writes: every line followed by CR LF.
inline std::string savedText(const core::LineList& list) {
    std::string text;
    for (std::int32_t index = 0; index < list.count(); ++index)
        text.append(list.peek(index)).append("\r\n");
    return text;
}

} // namespace testing_support
