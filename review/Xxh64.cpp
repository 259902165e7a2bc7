#include "Xxh64.h"

namespace review {

std::uint64_t xxh64(std::string_view bytes) {
    return XXH64(bytes.data(), bytes.size(), 0);
}

Xxh64Stream::Xxh64Stream()
    : state_{} {
    XXH64_reset(&state_, 0);
}

void Xxh64Stream::add(std::string_view bytes) {
    XXH64_update(&state_, bytes.data(), bytes.size());
}

std::uint64_t Xxh64Stream::digest() const {
    return XXH64_digest(&state_);
}

} // namespace review
