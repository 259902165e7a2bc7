#include "CharacterLook.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace imports {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

} // namespace

CharacterLook::CharacterLook(std::shared_ptr<const char[]> bytes, std::size_t size,
                             std::size_t pieceSize)
    : bytes_(std::move(bytes))
    , size_(size)
    , pieceSize_(std::max<std::size_t>(pieceSize, 1))
    , pieceCount_((size + pieceSize_ - 1) / pieceSize_)
    , pieces_(pieceCount_)
    , starts_(pieceCount_ + 1, 0) {}

void CharacterLook::makeAvailable(std::size_t size) {
    available_.store(std::min(size, size_), std::memory_order_release);
    signal_.fetch_add(1, std::memory_order_release);
    signal_.notify_all();
}

void CharacterLook::cancel() {
    cancelled_.store(true, std::memory_order_release);
    signal_.fetch_add(1, std::memory_order_release);
    signal_.notify_all();
}

bool CharacterLook::waitForBytes(std::size_t size) {
    for (;;) {
        const std::uint32_t seen = signal_.load(std::memory_order_acquire);
        if (available_.load(std::memory_order_acquire) >= std::min(size, size_))
            return true;
        if (cancelled_.load(std::memory_order_acquire))
            return false;
        signal_.wait(seen, std::memory_order_acquire);
    }
}

std::string_view CharacterLook::text() const {
    const std::string_view bytes(bytes_.get(), size_);
    return markedUtf8() ? bytes.substr(kUtf8Bom.size()) : bytes;
}

bool CharacterLook::markedUtf8() const {
    return std::string_view(bytes_.get(), size_).starts_with(kUtf8Bom);
}

bool CharacterLook::waitForPieceStart(std::size_t index, std::size_t& start) {
    if (index == 0) {
        if (!waitForBytes(kUtf8Bom.size()))
            return false;
        start = markedUtf8() ? kUtf8Bom.size() : 0;
        return true;
    }
    if (index >= pieceCount_) {
        start = size_;
        return waitForBytes(size_);
    }
    // A piece runs to a line end, which may lie well past where it would end by its size.
    std::size_t from = index * pieceSize_;
    for (;;) {
        const std::size_t have = available_.load(std::memory_order_acquire);
        if (have > from) {
            const auto* found =
                static_cast<const char*>(std::memchr(bytes_.get() + from, '\n', have - from));
            if (found != nullptr) {
                start = static_cast<std::size_t>(found - bytes_.get()) + 1;
                return true;
            }
            from = have;
        }
        if (have == size_) {
            start = size_;
            return true;
        }
        if (!waitForBytes(have + 1))
            return false;
    }
}

void CharacterLook::takePieces() {
    while (!cancelled_.load(std::memory_order_acquire)) {
        const std::size_t index = nextPiece_.fetch_add(1, std::memory_order_relaxed);
        if (index >= pieceCount_)
            return;
        std::size_t start = 0;
        std::size_t end = 0;
        // Only a look whose read failed stops here, and nothing asks for its answer.
        if (!waitForPieceStart(index, start) || !waitForPieceStart(index + 1, end))
            return;
        // A piece whose start lies past the next one's (a line longer than a piece) is empty.
        end = std::max(start, end);
        PieceCharacters found = scanPiece(std::string_view(bytes_.get() + start, end - start));
        pieces_[index] = found;
        starts_[index] = start;
        piecesDone_.fetch_add(1, std::memory_order_release);
        piecesDone_.notify_all();
    }
}

void CharacterLook::lookAside() {
    takePieces();
}

SourceCharacters CharacterLook::finish() {
    takePieces();
    // A cancelled look is never finished, so every piece is taken by now.
    for (std::size_t done = piecesDone_.load(std::memory_order_acquire); done < pieceCount_;
         done = piecesDone_.load(std::memory_order_acquire))
        piecesDone_.wait(done, std::memory_order_acquire);
    return merged();
}

// The pieces' answers put together as scanCharacters gives them for the whole text: UTF-8 when
// every piece is (or the text is marked so), with the first failure and the first character
// Shift-JIS lacks before it; else Shift-JIS, when it decodes or the first character is none of
// UTF-8.
SourceCharacters CharacterLook::merged() {
    const bool marked = markedUtf8();
    const std::size_t textStart = marked ? kUtf8Bom.size() : 0;
    SourceCharacters found;
    std::size_t start = std::string_view::npos;
    std::size_t utf8Failure = std::string_view::npos;
    std::string_view notInShiftJis;
    for (std::size_t index = 0; index < pieceCount_; ++index) {
        const PieceCharacters& piece = pieces_[index];
        if (piece.firstNonAscii == std::string_view::npos)
            continue;
        if (start == std::string_view::npos)
            start = starts_[index] + piece.firstNonAscii - textStart;
        if (notInShiftJis.empty())
            notInShiftJis = piece.notInShiftJis;
        if (piece.utf8Failure != std::string_view::npos) {
            utf8Failure = starts_[index] + piece.utf8Failure - textStart;
            break;
        }
    }
    if (start == std::string_view::npos) {
        found.encoding = marked ? core::TextEncoding::Utf8 : core::TextEncoding::ShiftJis;
        return found;
    }
    if (utf8Failure == std::string_view::npos || marked) {
        found.encoding = core::TextEncoding::Utf8;
        found.firstUndecodable = utf8Failure;
        found.firstNotInShiftJis = notInShiftJis;
        return found;
    }
    std::size_t shiftJisFailure = std::string_view::npos;
    for (std::size_t index = 0; index < pieceCount_; ++index) {
        const PieceCharacters& piece = pieces_[index];
        if (piece.firstNonAscii == std::string_view::npos)
            continue;
        // A piece that read as UTF-8 was not looked at as Shift-JIS: that is done here, in the
        // rare text of both.
        const std::size_t end = index + 1 < pieceCount_ ? starts_[index + 1] : size_;
        const std::size_t failure =
            piece.shiftJisFailure
                ? *piece.shiftJisFailure
                : shiftJisFailureFrom(
                      std::string_view(bytes_.get() + starts_[index],
                                       std::max(end, starts_[index]) - starts_[index]),
                      piece.firstNonAscii);
        if (failure != std::string_view::npos) {
            shiftJisFailure = starts_[index] + failure - textStart;
            break;
        }
    }
    if (shiftJisFailure == std::string_view::npos || utf8Failure == start) {
        found.encoding = core::TextEncoding::ShiftJis;
        found.firstUndecodable = shiftJisFailure;
        return found;
    }
    found.encoding = core::TextEncoding::Utf8;
    found.firstUndecodable = utf8Failure;
    return found;
}

LookAside::LookAside(std::shared_ptr<const char[]> bytes, std::size_t size)
    : look_(std::make_shared<CharacterLook>(std::move(bytes), size)) {
    try {
        thread_ = std::async(std::launch::async, [look = look_] { look->lookAside(); });
    } catch (const std::system_error&) {
        // No thread to be had: finish() takes every piece.
    }
}

LookAside::~LookAside() {
    look_->cancel();
}

} // namespace imports
