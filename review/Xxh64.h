#pragma once

#define XXH_STATIC_LINKING_ONLY // the stream's state kept by value, in the caches too
#include <cstdint>
#include <string_view>
#include <xxhash.h>

namespace review {

// XXH64 with seed 0, as its authors publish it (the system's libxxhash): fast (several
// gigabytes a second) and available to scripts in most languages, so a card's identity can be
// worked out outside the program.
std::uint64_t xxh64(std::string_view bytes);

// The same hash of bytes given in pieces, so a file is hashed as it is read, each piece while it
// is still in the processor's cache: digest() equals xxh64() of all the pieces joined. Its state
// is plain bytes, kept in the caches as it is.
class Xxh64Stream {
public:
    Xxh64Stream();
    void add(std::string_view bytes);
    std::uint64_t digest() const;
    // False for a state read back from bytes no stream left.
    bool wellFormed() const { return state_.memsize < sizeof state_.mem64; }

private:
    XXH64_state_t state_;
};

} // namespace review
