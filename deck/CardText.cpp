#include "CardText.h"

#include "core/HugePages.h"

#include <algorithm>
#include <cstring>

namespace deck {

namespace {

std::shared_ptr<char[]> newBuffer(std::size_t capacity) {
    std::shared_ptr<char[]> buffer(new char[capacity]);
    core::adviseHugePages(buffer.get(), capacity);
    return buffer;
}

} // namespace

CardText::CardText(std::size_t expectedSize)
    : buffer_(newBuffer(std::max<std::size_t>(expectedSize, 64)))
    , capacity_(std::max<std::size_t>(expectedSize, 64)) {}

void CardText::grow(std::size_t needed) {
    const std::size_t capacity = std::max(capacity_ * 2, size_ + needed);
    std::shared_ptr<char[]> grown = newBuffer(capacity);
    std::memcpy(grown.get(), buffer_.get(), size_);
    buffer_ = std::move(grown);
    capacity_ = capacity;
}

std::shared_ptr<const char[]> CardText::take() {
    capacity_ = 0;
    size_ = 0;
    return std::move(buffer_);
}

} // namespace deck
