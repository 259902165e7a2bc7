#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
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

// Calls atEnd(position, crLf) for every line end of text in order: its position counted from
// offset, and 1 where the terminator is CR LF within text (the next line starts two bytes on),
// else 0. previousWasCr tells whether the byte before text was a CR.
template <typename AtEnd>
void findLineEnds(std::string_view text, std::size_t offset, bool previousWasCr, AtEnd&& atEnd) {
    const char* p = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 64 <= n; i += 64) {
        std::uint64_t crBits = 0;
        std::uint64_t lfBits = 0;
        for (unsigned block = 0; block < 4; ++block) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * block));
            crBits |= static_cast<std::uint64_t>(
                          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr))))
                      << (16 * block);
            lfBits |= static_cast<std::uint64_t>(
                          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf))))
                      << (16 * block);
        }
        const std::uint64_t afterCr = (crBits << 1) | (previousWasCr ? 1u : 0u);
        std::uint64_t ends = crBits | (lfBits & ~afterCr);
        const std::uint64_t nextIsLf = i + 64 < n && p[i + 64] == '\n' ? 1u : 0u;
        const std::uint64_t crLf = crBits & ((lfBits >> 1) | (nextIsLf << 63));
        previousWasCr = (crBits >> 63) != 0;

        const std::size_t base = offset + i;
        for (; ends != 0; ends &= ends - 1) {
            const auto bit = static_cast<unsigned>(std::countr_zero(ends));
            atEnd(base + bit, static_cast<unsigned>((crLf >> bit) & 1u));
        }
    }
#endif
    for (; i < n; ++i) {
        if (endsLine(p[i], previousWasCr)) {
            const bool crLf = p[i] == '\r' && i + 1 < n && p[i + 1] == '\n';
            atEnd(offset + i, crLf ? 1u : 0u);
        }
        previousWasCr = p[i] == '\r';
    }
}

} // namespace core::scan
