#include "Xxh64.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace review {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ULL;

std::uint64_t read64(const char* p) {
    std::uint64_t value;
    std::memcpy(&value, p, sizeof value);
    return value; // the published form reads little-endian, as this machine does
}

std::uint32_t read32(const char* p) {
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

std::uint64_t round(std::uint64_t accumulator, std::uint64_t input) {
    accumulator += input * kPrime2;
    accumulator = std::rotl(accumulator, 31);
    return accumulator * kPrime1;
}

std::uint64_t mergeRound(std::uint64_t accumulator, std::uint64_t value) {
    accumulator ^= round(0, value);
    return accumulator * kPrime1 + kPrime4;
}

// The end of the hash: the lanes merged (where 32 bytes or more were hashed), then the bytes
// short of a whole stripe.
std::uint64_t finish(const std::uint64_t* lanes, std::uint64_t total, const char* p,
                     const char* const end) {
    std::uint64_t hash;
    if (lanes != nullptr) {
        hash = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) +
               std::rotl(lanes[3], 18);
        for (int lane = 0; lane < 4; ++lane)
            hash = mergeRound(hash, lanes[lane]);
    } else {
        hash = kPrime5;
    }
    hash += total;
    for (; end - p >= 8; p += 8) {
        hash ^= round(0, read64(p));
        hash = std::rotl(hash, 27) * kPrime1 + kPrime4;
    }
    if (end - p >= 4) {
        hash ^= static_cast<std::uint64_t>(read32(p)) * kPrime1;
        hash = std::rotl(hash, 23) * kPrime2 + kPrime3;
        p += 4;
    }
    for (; p < end; ++p) {
        hash ^= static_cast<std::uint64_t>(static_cast<unsigned char>(*p)) * kPrime5;
        hash = std::rotl(hash, 11) * kPrime1;
    }
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    hash *= kPrime3;
    hash ^= hash >> 32;
    return hash;
}

// Hashes the whole stripes of 32 bytes at p into the lanes; returns where they end.
const char* addStripes(std::array<std::uint64_t, 4>& lanes, const char* p, const char* end) {
    std::uint64_t v1 = lanes[0];
    std::uint64_t v2 = lanes[1];
    std::uint64_t v3 = lanes[2];
    std::uint64_t v4 = lanes[3];
    for (; end - p >= 32; p += 32) {
        v1 = round(v1, read64(p));
        v2 = round(v2, read64(p + 8));
        v3 = round(v3, read64(p + 16));
        v4 = round(v4, read64(p + 24));
    }
    lanes = {v1, v2, v3, v4};
    return p;
}

constexpr std::array<std::uint64_t, 4> kFirstLanes = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};

} // namespace

std::uint64_t xxh64(std::string_view bytes) {
    static_assert(std::endian::native == std::endian::little);
    std::array<std::uint64_t, 4> lanes = kFirstLanes;
    const char* const end = bytes.data() + bytes.size();
    const char* const rest = addStripes(lanes, bytes.data(), end);
    return finish(bytes.size() >= 32 ? lanes.data() : nullptr, bytes.size(), rest, end);
}

Xxh64Stream::Xxh64Stream()
    : lanes_(kFirstLanes) {}

void Xxh64Stream::add(std::string_view bytes) {
    if (bytes.empty())
        return; // its data may be null, which memcpy must not be given
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    total_ += bytes.size();
    if (pendingSize_ > 0) {
        const std::size_t taken = std::min(pending_.size() - pendingSize_, bytes.size());
        std::memcpy(pending_.data() + pendingSize_, p, taken);
        pendingSize_ += taken;
        p += taken;
        if (pendingSize_ < pending_.size())
            return;
        addStripes(lanes_, pending_.data(), pending_.data() + pending_.size());
        pendingSize_ = 0;
    }
    p = addStripes(lanes_, p, end);
    std::memcpy(pending_.data(), p, static_cast<std::size_t>(end - p));
    pendingSize_ = static_cast<std::size_t>(end - p);
}

std::uint64_t Xxh64Stream::digest() const {
    return finish(total_ >= 32 ? lanes_.data() : nullptr, total_, pending_.data(),
                  pending_.data() + pendingSize_);
}

} // namespace review
