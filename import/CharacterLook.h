#pragma once

#include "ImportEncoding.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <string_view>
#include <vector>

namespace imports {

// The look at a large table's characters that scanCharacters takes, shared by two threads: the
// text is cut into pieces of about a megabyte at line ends, and each thread takes the next
// piece not yet taken. A second thread can follow a read as its bytes arrive, and then this one
// takes its share after the field scan, so neither waits for the other. The answer is
// scanCharacters' for the text after any byte-order mark, looking for Shift-JIS. Pieces of a
// megabyte keep both threads busy to the end: the preview of a 141 MB table in about 70 ms.
class CharacterLook {
public:
    // bytes, of which none is yet read, is kept for as long as the look lives.
    CharacterLook(std::shared_ptr<const char[]> bytes, std::size_t size,
                  std::size_t pieceSize = std::size_t{1} << 20);

    // Bytes [0, size) may be looked at from now on.
    void makeAvailable(std::size_t size);
    // No more bytes come: a thread waiting for them stops.
    void cancel();

    // The second thread: takes pieces as their bytes arrive, until none is left.
    void lookAside();
    // This thread, once every byte is there: takes the pieces left, waits for the other's, and
    // gives the answer.
    SourceCharacters finish();

    // The text looked at, once every byte is there: the bytes after any byte-order mark.
    std::string_view text() const;
    bool markedUtf8() const;

private:
    // Where piece `index` begins: after the first line end from index * pieceSize on. False
    // when the bytes it needs are not there and never come.
    bool waitForPieceStart(std::size_t index, std::size_t& start);
    bool waitForBytes(std::size_t size);
    void takePieces();
    SourceCharacters merged();

    std::shared_ptr<const char[]> bytes_;
    std::size_t size_;
    std::size_t pieceSize_;
    std::size_t pieceCount_;
    std::vector<PieceCharacters> pieces_;
    std::vector<std::size_t> starts_;
    std::atomic<std::size_t> available_{0};
    std::atomic<bool> cancelled_{false};
    // Changes whenever bytes arrive or the look is cancelled, for a waiting thread to wake on.
    std::atomic<std::uint32_t> signal_{0};
    std::atomic<std::size_t> nextPiece_{0};
    std::atomic<std::size_t> piecesDone_{0};
};

// A look with a second thread taking pieces from the start (when one can be had; else finish()
// takes them all), stopped when it goes, so no thread outlives an import that failed.
class LookAside {
public:
    // Below this a second thread costs more to start than the look it would take over.
    static constexpr std::size_t kWorthItFrom = std::size_t{1} << 20;

    LookAside(std::shared_ptr<const char[]> bytes, std::size_t size);
    ~LookAside();
    LookAside(const LookAside&) = delete;
    LookAside& operator=(const LookAside&) = delete;

    CharacterLook& look() { return *look_; }

private:
    std::shared_ptr<CharacterLook> look_;
    std::future<void> thread_;
};

} // namespace imports
