#include "TableScanner.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace imports {

namespace {

// The bytes a plain row must not hold besides its separators and its line end: every control
// byte up to CR (NUL, tab, LF and CR among them), the quote, and the '<' and '&' of markup.
bool breaksAPlainRow(unsigned char byte) {
    return byte <= '\r' || byte == '"' || byte == '<' || byte == '&';
}

} // namespace

TableScanner::TableScanner(std::string_view text, char separator)
    : text_(text)
    , separator_(separator) {}

void TableScanner::load(std::size_t base) {
    blockBase_ = base;
    const char* p = text_.data() + base;
    std::uint64_t separators = 0;
    std::uint64_t others = 0;
#if defined(__SSE2__)
    if (base + 64 <= text_.size()) {
        // Far enough ahead for the memory to come in while this block is looked at.
        _mm_prefetch(p + 1024, _MM_HINT_T0);
        const __m128i separator = _mm_set1_epi8(separator_);
        const __m128i carriageReturn = _mm_set1_epi8('\r');
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i less = _mm_set1_epi8('<');
        const __m128i ampersand = _mm_set1_epi8('&');
        for (unsigned block = 0; block < 4; ++block) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * block));
            const __m128i isSeparator = _mm_cmpeq_epi8(bytes, separator);
            // Unsigned bytes up to CR are those the minimum with CR leaves as they are.
            const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, carriageReturn), bytes);
            const __m128i other = _mm_or_si128(
                _mm_or_si128(control, _mm_cmpeq_epi8(bytes, quote)),
                _mm_or_si128(_mm_cmpeq_epi8(bytes, less), _mm_cmpeq_epi8(bytes, ampersand)));
            separators |=
                static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(isSeparator)))
                << (16 * block);
            others |= static_cast<std::uint64_t>(static_cast<unsigned>(
                          _mm_movemask_epi8(_mm_andnot_si128(isSeparator, other))))
                      << (16 * block);
        }
        separators_ = separators;
        others_ = others;
        return;
    }
#endif
    const std::size_t length = text_.size() - base < 64 ? text_.size() - base : 64;
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(p[i]);
        if (p[i] == separator_)
            separators |= std::uint64_t{1} << i;
        else if (breaksAPlainRow(byte))
            others |= std::uint64_t{1} << i;
    }
    separators_ = separators;
    others_ = others;
}

} // namespace imports
