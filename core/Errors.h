#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace core {

// Every error the program raises on purpose. The message is UTF-8 text, shown to the user as it
// stands; the kinds are distinct so a caller can catch exactly the one it expects.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index outside the line list.
class EStringListError : public Exception {
public:
    explicit EStringListError(std::int32_t index);
};

// A file that cannot be opened and read as a file.
class EFOpenError : public Exception {
public:
    explicit EFOpenError(const std::filesystem::path& path);
};

// A file that cannot be created or replaced.
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const std::filesystem::path& path);
};

// Bytes that could not all be written.
class EWriteError : public Exception {
public:
    EWriteError();
};

// Bytes that could not all be read after the file was opened.
class EReadError : public Exception {
public:
    EReadError();
};

// A file or an append that would give the list more lines than its count can hold.
class ELineLimitError : public Exception {
public:
    explicit ELineLimitError(std::int32_t limit);
};

// A line that a deck file cannot hold: one with a NUL byte, where a later load would end the
// deck. Only the deck editor's typed text waiting for its encoding is held that way.
class EUnwritableLineError : public Exception {
public:
    explicit EUnwritableLineError(std::int32_t index);
};

// The path as the user typed or chose it, for a message: valid UTF-8 whatever bytes the name
// holds (a name that is not UTF-8 is read as Shift-JIS, as an archive made on Windows gives it).
std::string displayPath(const std::filesystem::path& path);

} // namespace core
