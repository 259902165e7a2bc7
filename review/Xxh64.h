#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace review {

// XXH64 with seed 0, as its authors publish it: fast (several gigabytes a second) and available
// to scripts in most languages, so a card's identity can be worked out outside the program.
std::uint64_t xxh64(std::string_view bytes);

// The same hash of bytes given in pieces, so a file is hashed as it is read, each piece while it
// is still in the processor's cache: digest() equals xxh64() of all the pieces joined.
class Xxh64Stream {
public:
    Xxh64Stream();
    void add(std::string_view bytes);
    std::uint64_t digest() const;
    // False for a state read back from bytes no stream left.
    bool wellFormed() const { return pendingSize_ < pending_.size(); }

private:
    std::array<std::uint64_t, 4> lanes_;
    std::array<char, 32> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t total_ = 0;
};

} // namespace review
