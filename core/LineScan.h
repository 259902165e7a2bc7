#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Marks that blockLineEndsAvx2 exists.
#define PELNARO_SCAN_AVX2 1
#endif

namespace core::scan {

// The splitting rule made fast, on bytes that hold no NUL. A line ends at every CR and at every
// LF that does not directly follow a CR; a CR LF pair is stepped over as one terminator. The
// block loop looks at sixty-four bytes at a time and must agree exactly with the byte loop that
// finishes each text. On the million-card deck (92 MB) the byte loop alone takes seven times the
// processor time of the block loop (82 ms against 11.6 ms), more than the read of the file.

inline bool endsLine(char byte, bool previousWasCr) {
    return byte == '\r' || (byte == '\n' && !previousWasCr);
}

// The byte loop: the line ends of text from its byte i on, as findLineEnds reports them.
template <typename AtEnd>
void finishLineEnds(std::string_view text, std::size_t i, std::size_t offset, bool previousWasCr,
                    AtEnd&& atEnd) {
    const char* p = text.data();
    const std::size_t n = text.size();
    for (; i < n; ++i) {
        if (endsLine(p[i], previousWasCr)) {
            const bool crLf = p[i] == '\r' && i + 1 < n && p[i + 1] == '\n';
            atEnd(offset + i, crLf ? 1u : 0u);
        }
        previousWasCr = p[i] == '\r';
    }
}

// The line ends among sixty-four bytes, as bits (bit k for the block's byte k), and those of them
// that are a CR LF.
struct BlockEnds {
    std::uint64_t ends;
    std::uint64_t crLf;
};

// The line ends of a block from the bits of its CRs and LFs.
inline BlockEnds blockEndsOf(std::uint64_t crBits, std::uint64_t lfBits, bool& previousWasCr,
                             bool nextIsLf) {
    const std::uint64_t afterCr = (crBits << 1) | (previousWasCr ? 1u : 0u);
    previousWasCr = (crBits >> 63) != 0;
    return {crBits | (lfBits & ~afterCr),
            crBits & ((lfBits >> 1) | (static_cast<std::uint64_t>(nextIsLf) << 63))};
}

// The line ends of the sixty-four bytes at p. previousWasCr tells whether the byte before them was
// a CR, and is set for the next block; nextIsLf whether the byte after them is an LF of the text.
inline BlockEnds blockLineEnds(const char* p, bool& previousWasCr, bool nextIsLf) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    // Written out four times: the compiler kept a loop over the four with its shifts by a
    // counter, 6 % slower on the load of the million-card deck (README, Benchmarks).
    const auto bitsOf = [p](unsigned block, __m128i byte) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * block));
        return static_cast<std::uint64_t>(
                   static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, byte))))
               << (16 * block);
    };
    const std::uint64_t crBits = bitsOf(0, cr) | bitsOf(1, cr) | bitsOf(2, cr) | bitsOf(3, cr);
    const std::uint64_t lfBits = bitsOf(0, lf) | bitsOf(1, lf) | bitsOf(2, lf) | bitsOf(3, lf);
    return blockEndsOf(crBits, lfBits, previousWasCr, nextIsLf);
#else
    std::uint64_t crBits = 0;
    std::uint64_t lfBits = 0;
    for (unsigned k = 0; k < 64; ++k) {
        crBits |= static_cast<std::uint64_t>(p[k] == '\r') << k;
        lfBits |= static_cast<std::uint64_t>(p[k] == '\n') << k;
    }
    return blockEndsOf(crBits, lfBits, previousWasCr, nextIsLf);
#endif
}

#if defined(PELNARO_SCAN_AVX2)
// The same with two 32-byte compares in place of four 16-byte ones, for processors that have
// them: 4 % less processor time than the SSE2 form on the million-card deck (README, Benchmarks).
__attribute__((target("avx2"))) inline BlockEnds
blockLineEndsAvx2(const char* p, bool& previousWasCr, bool nextIsLf) {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const auto bits = [](int mask) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(mask));
    };
    const std::uint64_t crBits = bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, cr))) |
                                 (bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, cr))) << 32);
    const std::uint64_t lfBits = bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, lf))) |
                                 (bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, lf))) << 32);
    return blockEndsOf(crBits, lfBits, previousWasCr, nextIsLf);
}
#endif

// Calls atEnd(position, crLf) for every line end of text in order: its position counted from
// offset, and 1 where the terminator is CR LF within text (the next line starts two bytes on),
// else 0. previousWasCr tells whether the byte before text was a CR.
template <typename AtEnd>
void findLineEnds(std::string_view text, std::size_t offset, bool previousWasCr, AtEnd&& atEnd) {
    const char* p = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        auto [ends, crLf] = blockLineEnds(p + i, previousWasCr, i + 64 < n && p[i + 64] == '\n');
        const std::size_t base = offset + i;
        for (; ends != 0; ends &= ends - 1) {
            const auto bit = static_cast<unsigned>(std::countr_zero(ends));
            atEnd(base + bit, static_cast<unsigned>((crLf >> bit) & 1u));
        }
    }
    finishLineEnds(text, i, offset, previousWasCr, atEnd);
}

} // namespace core::scan
