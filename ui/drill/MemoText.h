#pragma once

#include "core/Errors.h"

#include <QString>
#include <cstddef>
#include <filesystem>

namespace ui {

// More text than the memo takes.
class EMemoLimitError : public core::Exception {
public:
    EMemoLimitError();
};

// The most the about box's memo holds; far beyond any user file, small enough to stay quick.
inline constexpr std::size_t kMemoLimit = 16 * 1024 * 1024;

// A text file's whole text as a memo shows it: decoded by the file's own encoding, every line
// break (CR LF, CR or LF) one line break, and nothing from a NUL byte on, as with every text
// the program reads. Raises the file's errors, and EMemoLimitError for a file above the limit.
QString memoText(const std::filesystem::path& path, std::size_t limit = kMemoLimit);

} // namespace ui
