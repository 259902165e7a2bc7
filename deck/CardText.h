#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>

namespace deck {

// The text of imported cards, lines ended by CR LF, built in one buffer that a line list then
// keeps as it is. The buffer is sized from the source up front and asks for huge pages: on a
// million rows, filling a std::string and copying it into the list cost twenty times the read
// of the file, nearly all of it in page faults of two fresh 100 MB blocks.
class CardText {
public:
    explicit CardText(std::size_t expectedSize);

    void append(std::string_view bytes) {
        if (bytes.size() > capacity_ - size_)
            grow(bytes.size());
        std::copy(bytes.begin(), bytes.end(), buffer_.get() + size_);
        size_ += bytes.size();
    }
    void endLine() { append("\r\n"); }

    std::size_t size() const noexcept { return size_; }
    // Hands the buffer over; the text is empty after.
    std::shared_ptr<const char[]> take();

private:
    void grow(std::size_t needed);

    std::shared_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace deck
