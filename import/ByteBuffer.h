#pragma once

#include "core/HugePages.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace imports {

// A growing buffer whose room is not zeroed first (unpacked data is written over it at once) and
// is offered huge pages. Zeroing the 11 MB of a 100,000-note collection first cost 0.5 to 1 ms of
// its 6 ms unpacking.
class ByteBuffer {
public:
    explicit ByteBuffer(std::size_t capacity = 0) { reserve(capacity); }

    char* data() noexcept { return data_.get(); }
    std::size_t size() const noexcept { return size_; }
    std::string_view view() const noexcept { return {data_.get(), size_}; }

    // Room after the bytes, at least `wanted` of it.
    char* room(std::size_t wanted) {
        if (capacity_ - size_ < wanted)
            reserve(std::max(size_ + wanted, capacity_ * 2));
        return data_.get() + size_;
    }
    std::size_t roomLeft() const noexcept { return capacity_ - size_; }
    void added(std::size_t count) noexcept { size_ += count; }
    void append(std::string_view bytes) {
        std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
        added(bytes.size());
    }

private:
    void reserve(std::size_t capacity) {
        if (capacity <= capacity_)
            return;
        std::unique_ptr<char[]> grown(new char[capacity]);
        core::adviseHugePages(grown.get(), capacity);
        if (size_ > 0)
            std::memcpy(grown.get(), data_.get(), size_);
        data_ = std::move(grown);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace imports
