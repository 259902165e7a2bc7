#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace core {

// An immutable run of bytes. A Text handed out by a LineList may share the buffer the deck was
// read into, so getting a line costs no copy; whoever holds a Text keeps its bytes alive, and
// nothing the list does later can change them.
class Text {
public:
    Text() = default;
    Text(std::string bytes);
    Text(const char* bytes)
        : Text(std::string(bytes)) {}
    Text(std::shared_ptr<const void> keepAlive, std::string_view bytes)
        : keepAlive_(std::move(keepAlive))
        , bytes_(bytes) {}

    std::string_view view() const noexcept { return bytes_; }
    std::string str() const { return std::string(bytes_); }
    std::size_t size() const noexcept { return bytes_.size(); }
    bool empty() const noexcept { return bytes_.empty(); }
    const std::shared_ptr<const void>& keepAlive() const noexcept { return keepAlive_; }

    // Two handles on the same bytes are equal without reading them: the window compares each
    // line on show at every tick, and one line may hold a hundred megabytes.
    friend bool operator==(const Text& a, const Text& b) noexcept {
        return (a.bytes_.data() == b.bytes_.data() && a.bytes_.size() == b.bytes_.size()) ||
               a.bytes_ == b.bytes_;
    }
    friend bool operator==(const Text& a, std::string_view b) noexcept { return a.bytes_ == b; }
    // Without these, a literal or a std::string would match two of the overloads above equally.
    friend bool operator==(const Text& a, const char* b) noexcept {
        return a.bytes_ == std::string_view(b);
    }
    friend bool operator==(const Text& a, const std::string& b) noexcept { return a.bytes_ == b; }

private:
    std::shared_ptr<const void> keepAlive_;
    std::string_view bytes_;
};

} // namespace core
