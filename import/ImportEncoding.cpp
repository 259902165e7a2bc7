#include "ImportEncoding.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace imports {

namespace {

using Bits = std::array<std::uint64_t, 65536 / 64>;

bool test(const Bits& bits, std::uint32_t index) {
    return (bits[index >> 6] >> (index & 63)) & 1;
}

void set(Bits& bits, std::uint32_t index) {
    bits[index >> 6] |= std::uint64_t{1} << (index & 63);
}

// Code page 932 as the deck check and the Shift-JIS encoder see it, read from the codec itself so
// the import can never pass a byte the check would refuse or promise a code the encoder lacks.
struct CodePage {
    // (lead << 8 | trail) for every two-byte code that decodes, and every single high byte that
    // does (the half-width katakana).
    Bits decodes{};
    // Code points below U+10000 that the encoder writes in Shift-JIS.
    Bits hasCode{};
    // For the vector check: the leads whose every trail from 0x40 to 0xFC but 0x7F decodes (the
    // kanji rows), as bits over their low nibble for each high nibble 8, 9, E and F.
    std::array<std::uint8_t, 16> fullRowsByHigh{};
    std::array<std::uint8_t, 16> fullRowsByLow{};
    // The rows of punctuation, hiragana and katakana, each with the ranges of its trails.
    struct Row {
        unsigned char lead = 0;
        std::size_t rangeCount = 0;
        std::array<unsigned char, 16> first{};
        std::array<unsigned char, 16> last{};
    };
    std::array<Row, 3> commonRows{};
};

bool isLead(unsigned byte) {
    return core::isShiftJisLeadByte(static_cast<unsigned char>(byte));
}

CodePage readCodePage() {
    CodePage page;
    core::forEachShiftJisCode([&](std::uint32_t code, std::string_view character) {
        if (character.empty() || character.size() > 3 || character == core::kReplacementCharacter ||
            (static_cast<unsigned char>(character[0]) & 0xC0) == 0x80)
            return;
        set(page.decodes, code);
    });
    const std::array<unsigned, 4> highs = {0x8, 0x9, 0xE, 0xF};
    for (std::size_t group = 0; group < highs.size(); ++group) {
        for (unsigned low = 0; low < 16; ++low) {
            const unsigned lead = highs[group] << 4 | low;
            bool full = isLead(lead);
            for (unsigned trail = 0; trail < 256 && full; ++trail) {
                const bool wanted = trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
                full = test(page.decodes, lead << 8 | trail) == wanted;
            }
            if (full) {
                page.fullRowsByHigh[highs[group]] |= static_cast<std::uint8_t>(1 << group);
                page.fullRowsByLow[low] |= static_cast<std::uint8_t>(1 << group);
            }
        }
    }
    for (std::size_t index = 0; index < page.commonRows.size(); ++index) {
        CodePage::Row& row = page.commonRows[index];
        row.lead = static_cast<unsigned char>(0x81 + index);
        for (unsigned trail = 0; trail < 256 && row.rangeCount < row.first.size();) {
            if (!test(page.decodes, row.lead << 8 | trail)) {
                ++trail;
                continue;
            }
            row.first[row.rangeCount] = static_cast<unsigned char>(trail);
            while (trail < 256 && test(page.decodes, row.lead << 8 | trail))
                ++trail;
            row.last[row.rangeCount++] = static_cast<unsigned char>(trail - 1);
        }
    }
    // As the encoder writes them, the second forms of the codes with two included.
    for (char32_t character = 0; character < 0x10000; ++character) {
        if (core::hasShiftJisCode(character))
            set(page.hasCode, static_cast<std::uint32_t>(character));
    }
    return page;
}

const CodePage& codePage() {
    static const CodePage page = readCodePage();
    return page;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

bool eightAscii(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    return (word & kHighBits) == 0;
}

std::size_t firstNonAscii(std::string_view text) {
    std::size_t i = 0;
    while (i + 8 <= text.size() && eightAscii(text.data() + i))
        i += 8;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return i;
}

// Where Shift-JIS fails to decode from `from` on, or npos.
std::size_t shiftJisFailure(std::string_view text, std::size_t from) {
    const Bits& decodes = codePage().decodes;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = from;
    while (i < size) {
        if (i + 8 <= size && eightAscii(text.data() + i)) {
            i += 8;
            continue;
        }
        const unsigned lead = bytes[i];
        if (lead < 0x80) {
            ++i;
        } else if (test(decodes, lead)) {
            ++i;
        } else if (i + 1 < size && test(decodes, lead << 8 | bytes[i + 1])) {
            i += 2;
        } else {
            return i;
        }
    }
    return std::string_view::npos;
}

struct Utf8Scan {
    std::size_t failure = std::string_view::npos;
    std::string_view notInShiftJis;
};

// UTF-8 checked from `from` on, and the first character Shift-JIS lacks looked for on the way.
Utf8Scan scanUtf8(std::string_view text, std::size_t from, bool lookForShiftJis) {
    const Bits& hasCode = codePage().hasCode;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    Utf8Scan scan;
    bool looking = lookForShiftJis;
    std::size_t i = from;
    while (i < size) {
        if (i + 8 <= size && eightAscii(text.data() + i)) {
            i += 8;
            continue;
        }
        const std::uint32_t lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::uint32_t code;
        std::size_t length;
        if (lead >= 0xE0 && lead <= 0xEF) {
            // Most of a Japanese text: three bytes, checked with one comparison for both
            // continuation bytes.
            if (i + 2 >= size || ((bytes[i + 1] & 0xC0) | (bytes[i + 2] & 0xC0) << 8) != 0x8080)
                break;
            code = (lead & 0x0F) << 12 | (bytes[i + 1] & 0x3Fu) << 6 | (bytes[i + 2] & 0x3Fu);
            if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))
                break;
            length = 3;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            if (i + 1 >= size || (bytes[i + 1] & 0xC0) != 0x80)
                break;
            code = (lead & 0x1F) << 6 | (bytes[i + 1] & 0x3Fu);
            length = 2;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            if (i + 3 >= size || (bytes[i + 1] & 0xC0) != 0x80 || (bytes[i + 2] & 0xC0) != 0x80 ||
                (bytes[i + 3] & 0xC0) != 0x80)
                break;
            code = (lead & 0x07) << 18 | (bytes[i + 1] & 0x3Fu) << 12 |
                   (bytes[i + 2] & 0x3Fu) << 6 | (bytes[i + 3] & 0x3Fu);
            if (code < 0x10000 || code > 0x10FFFF)
                break;
            length = 4;
        } else {
            break;
        }
        if (looking && (code > 0xFFFF || !test(hasCode, code))) {
            scan.notInShiftJis = text.substr(i, length);
            looking = false;
        }
        i += length;
    }
    if (i < size)
        scan.failure = i;
    return scan;
}

// Among the characters that begin at the given bytes of a block, the first that Shift-JIS lacks.
std::string_view firstNotInShiftJisFrom(std::string_view block, std::uint32_t leads) {
    const Bits& hasCode = codePage().hasCode;
    for (; leads != 0; leads &= leads - 1) {
        const auto at = static_cast<std::size_t>(__builtin_ctz(leads));
        const auto lead = static_cast<unsigned char>(block[at]);
        const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string_view character = block.substr(at, length);
        if (length == 4 || !test(hasCode, core::codePointOfUtf8(character)))
            return character;
    }
    return {};
}

#if defined(__x86_64__)

// 0xFF in every byte that is at least low.
__attribute__((target("avx2"))) __m256i atLeast(__m256i bytes, unsigned char low) {
    return _mm256_cmpeq_epi8(_mm256_max_epu8(bytes, _mm256_set1_epi8(static_cast<char>(low))),
                             bytes);
}

// A table of sixteen bytes in both halves, for _mm256_shuffle_epi8.
__attribute__((target("avx2"))) __m256i nibbleTable(const std::array<char, 16>& t) {
    return _mm256_setr_epi8(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10],
                            t[11], t[12], t[13], t[14], t[15], t[0], t[1], t[2], t[3], t[4], t[5],
                            t[6], t[7], t[8], t[9], t[10], t[11], t[12], t[13], t[14], t[15]);
}

// 0xFF in every byte from low to high.
__attribute__((target("avx2"), always_inline)) inline __m256i
inRange(__m256i bytes, unsigned char low, unsigned char high) {
    const __m256i above = _mm256_sub_epi8(bytes, _mm256_set1_epi8(static_cast<char>(low)));
    return _mm256_cmpeq_epi8(
        _mm256_min_epu8(above, _mm256_set1_epi8(static_cast<char>(high - low))), above);
}

__attribute__((target("avx2"), always_inline)) inline std::uint64_t mask64(__m256i low,
                                                                           __m256i high) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32;
}

__attribute__((target("avx2"), always_inline)) inline __m256i mayLead(__m256i bytes) {
    return _mm256_or_si256(inRange(bytes, 0x81, 0x9F), inRange(bytes, 0xE0, 0xFC));
}

// For 32 pairs (a lead, the byte after it), which the vector check decides (covered) and which
// of those decode (good).
struct CheckedPairs {
    std::uint32_t covered;
    std::uint32_t good;
};

__attribute__((target("avx2"), always_inline)) inline CheckedPairs
checkPairs(const CodePage& page, __m256i leads, __m256i trails, std::uint32_t wanted) {
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i byHigh = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(page.fullRowsByHigh.data())));
    const __m256i byLow = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(page.fullRowsByLow.data())));
    const __m256i fullRow = _mm256_andnot_si256(
        _mm256_cmpeq_epi8(
            _mm256_and_si256(
                _mm256_shuffle_epi8(byHigh, _mm256_and_si256(_mm256_srli_epi16(leads, 4), nibble)),
                _mm256_shuffle_epi8(byLow, _mm256_and_si256(leads, nibble))),
            _mm256_setzero_si256()),
        _mm256_set1_epi8(-1));
    const __m256i fullTrail = _mm256_andnot_si256(_mm256_cmpeq_epi8(trails, _mm256_set1_epi8(0x7F)),
                                                  inRange(trails, 0x40, 0xFC));
    auto covered = static_cast<std::uint32_t>(_mm256_movemask_epi8(fullRow));
    auto good =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(fullRow, fullTrail)));
    for (const CodePage::Row& row : page.commonRows) {
        const __m256i isRow =
            _mm256_cmpeq_epi8(leads, _mm256_set1_epi8(static_cast<char>(row.lead)));
        const auto rowMask = static_cast<std::uint32_t>(_mm256_movemask_epi8(isRow));
        if ((rowMask & wanted) == 0)
            continue;
        __m256i decodes = _mm256_setzero_si256();
        for (std::size_t range = 0; range < row.rangeCount; ++range)
            decodes = _mm256_or_si256(decodes, inRange(trails, row.first[range], row.last[range]));
        covered |= rowMask;
        good |= static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(isRow, decodes)));
    }
    return {covered, good};
}

// Shift-JIS, 64 bytes a step: the lead bytes are found with bit operations (in a run of bytes
// that may lead, every other one leads, from the run's start), the bytes left over must be
// half-width katakana, and each pair is checked in the vector against the ranges of its row
// when the row is a kanji row or one of punctuation or kana; the rare others are looked up.
__attribute__((target("avx2"))) std::size_t shiftJisFailureAvx2(std::string_view text,
                                                                std::size_t from) {
    constexpr std::uint64_t kEvenBits = 0x5555555555555555ull;
    const CodePage& page = codePage();
    const std::size_t size = text.size();
    // A block and the byte before it, where the text cannot give both in place.
    alignas(32) unsigned char copy[160];
    bool carriedLead = false;
    for (std::size_t i = from; i < size; i += 64) {
        const unsigned char* block = reinterpret_cast<const unsigned char*>(text.data()) + i;
        if (i == 0 || i + 64 > size) {
            std::memset(copy, 0, sizeof copy);
            copy[0] = i == 0 ? 0 : block[-1];
            std::memcpy(copy + 1, block, std::min<std::size_t>(size - i, 64));
            block = copy + 1;
        }
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
        const std::uint64_t nonAscii = mask64(low, high);
        if (nonAscii == 0 && !carriedLead)
            continue;
        std::uint64_t runs = mask64(mayLead(low), mayLead(high));
        if (carriedLead)
            runs &= ~std::uint64_t{1};
        const std::uint64_t starts = runs & ~(runs << 1);
        const std::uint64_t evenRuns = runs & ~(runs + (starts & kEvenBits));
        const std::uint64_t leads = (evenRuns & kEvenBits) | (runs & ~evenRuns & ~kEvenBits);
        // Where each pair's trail stands; bit 0 for a lead that ended the block before.
        const std::uint64_t trails = (leads << 1) | (carriedLead ? 1 : 0);
        const std::uint64_t notKatakana =
            ~mask64(inRange(low, 0xA1, 0xDF), inRange(high, 0xA1, 0xDF));
        const std::uint64_t badSingles = nonAscii & ~leads & ~trails & notKatakana;
        const CheckedPairs first =
            checkPairs(page, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block - 1)), low,
                       static_cast<std::uint32_t>(trails));
        const CheckedPairs second =
            checkPairs(page, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 31)), high,
                       static_cast<std::uint32_t>(trails >> 32));
        const std::uint64_t covered = first.covered | std::uint64_t{second.covered} << 32;
        const std::uint64_t good = first.good | std::uint64_t{second.good} << 32;
        std::uint64_t badPairs = trails & covered & ~good;
        for (std::uint64_t rest = trails & ~covered; rest != 0; rest &= rest - 1) {
            const auto at = static_cast<unsigned>(__builtin_ctzll(rest));
            const std::uint32_t pair =
                static_cast<std::uint32_t>(block[static_cast<std::ptrdiff_t>(at) - 1]) << 8 |
                block[at];
            if (!test(page.decodes, pair))
                badPairs |= std::uint64_t{1} << at;
        }
        if ((badSingles | badPairs) != 0) {
            // A bad pair is named by its lead, the byte before its trail.
            std::size_t failure = SIZE_MAX;
            if (badSingles != 0)
                failure = i + static_cast<std::size_t>(__builtin_ctzll(badSingles));
            if (badPairs != 0)
                failure =
                    std::min(failure, i + static_cast<std::size_t>(__builtin_ctzll(badPairs)) - 1);
            return std::min(failure, size - 1);
        }
        carriedLead = (leads >> 63) != 0;
    }
    return carriedLead ? size - 1 : std::string_view::npos;
}

// The code point that a two- or three-byte UTF-8 character beginning at each of the 32 bytes
// would have (what the other bytes give does not matter).
__attribute__((target("avx2"))) void codePoints(const unsigned char* block, std::uint16_t* codes) {
    for (int half = 0; half < 2; ++half) {
        const unsigned char* at = block + 16 * half;
        const __m256i first =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
        const __m256i second = _mm256_and_si256(
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1))),
            _mm256_set1_epi16(0x3F));
        const __m256i third = _mm256_and_si256(
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2))),
            _mm256_set1_epi16(0x3F));
        const __m256i ofThree = _mm256_or_si256(
            _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(first, _mm256_set1_epi16(0x0F)), 12),
                            _mm256_slli_epi16(second, 6)),
            third);
        const __m256i ofTwo = _mm256_or_si256(
            _mm256_slli_epi16(_mm256_and_si256(first, _mm256_set1_epi16(0x1F)), 6), second);
        const __m256i three = _mm256_cmpgt_epi16(first, _mm256_set1_epi16(0xDF));
        _mm256_store_si256(reinterpret_cast<__m256i*>(codes + 16 * half),
                           _mm256_blendv_epi8(ofTwo, ofThree, three));
    }
}

// UTF-8 checked 32 bytes a step by the lookup method of Keiser and Lemire ("Validating UTF-8
// in less than one instruction per byte"): three table look-ups on the nibbles of each byte and
// the one before it flag every fault of two bytes, and the bytes two and three back say where a
// continuation byte must stand. The characters Shift-JIS may lack are looked up one by one.
__attribute__((target("avx2"))) Utf8Scan scanUtf8Avx2(std::string_view text, std::size_t from,
                                                      bool lookForShiftJis) {
    constexpr char kTooShort = 1 << 0;
    constexpr char kTooLong = 1 << 1;
    constexpr char kOverlong3 = 1 << 2;
    constexpr char kTooLarge = 1 << 3;
    constexpr char kSurrogate = 1 << 4;
    constexpr char kOverlong2 = 1 << 5;
    constexpr char kTooLarge1000 = 1 << 6;
    constexpr char kOverlong4 = 1 << 6;
    constexpr char kTwoConts = static_cast<char>(1 << 7);
    constexpr char kCarry = kTooShort | kTooLong | kTwoConts;
    constexpr char kLarge = kCarry | kTooLarge | kTooLarge1000;
    const __m256i firstHigh = nibbleTable(
        {kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts,
         kTwoConts, kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort,
         kTooShort | kOverlong3 | kSurrogate, kTooShort | kTooLarge | kTooLarge1000 | kOverlong4});
    const __m256i firstLow =
        nibbleTable({kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry,
                     kCarry, kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge,
                     kLarge, kLarge, kLarge | kSurrogate, kLarge, kLarge});
    const __m256i secondHigh = nibbleTable(
        {kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
         kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,
         kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,
         kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
         kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge, kTooShort, kTooShort,
         kTooShort, kTooShort});
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    // The last three bytes of a block that may not begin a character still open at its end.
    const __m256i incompleteAbove =
        _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                         static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
    constexpr std::size_t kErrorLookEvery = 32 * 128;
    const Bits& hasCode = codePage().hasCode;
    const std::size_t size = text.size();
    alignas(32) unsigned char tail[64];
    __m256i previous = _mm256_setzero_si256();
    __m256i incomplete = _mm256_setzero_si256();
    __m256i error = _mm256_setzero_si256();
    Utf8Scan scan;
    bool looking = lookForShiftJis;
    for (std::size_t i = from; i < size; i += 32) {
        const unsigned char* block = reinterpret_cast<const unsigned char*>(text.data()) + i;
        if (i + 35 > size) {
            std::memset(tail, 0, sizeof tail);
            std::memcpy(tail, block, size - i);
            block = tail;
        }
        // A text that is not UTF-8 (a Shift-JIS table, most often) is known so within a few
        // kilobytes of its first non-ASCII byte, not after a pass over all of it: on a
        // Shift-JIS table of 89 MB that pass was a third of the check's 30 ms.
        if ((i - from) % kErrorLookEvery == 0 && !_mm256_testz_si256(error, error))
            return scanUtf8(text, from, lookForShiftJis);
        const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
        if (_mm256_movemask_epi8(input) == 0) {
            error = _mm256_or_si256(error, incomplete);
            incomplete = _mm256_setzero_si256();
            previous = input;
            continue;
        }
        const __m256i carried = _mm256_permute2x128_si256(previous, input, 0x21);
        const __m256i before1 = _mm256_alignr_epi8(input, carried, 15);
        const __m256i before2 = _mm256_alignr_epi8(input, carried, 14);
        const __m256i before3 = _mm256_alignr_epi8(input, carried, 13);
        const __m256i special = _mm256_and_si256(
            _mm256_and_si256(
                _mm256_shuffle_epi8(firstHigh,
                                    _mm256_and_si256(_mm256_srli_epi16(before1, 4), nibble)),
                _mm256_shuffle_epi8(firstLow, _mm256_and_si256(before1, nibble))),
            _mm256_shuffle_epi8(secondHigh, _mm256_and_si256(_mm256_srli_epi16(input, 4), nibble)));
        const __m256i mustContinue = _mm256_and_si256(
            _mm256_or_si256(_mm256_subs_epu8(before2, _mm256_set1_epi8(0xE0 - 0x80)),
                            _mm256_subs_epu8(before3, _mm256_set1_epi8(0xF0 - 0x80))),
            _mm256_set1_epi8(static_cast<char>(0x80)));
        error = _mm256_or_si256(error, _mm256_xor_si256(mustContinue, special));
        incomplete = _mm256_subs_epu8(input, incompleteAbove);
        previous = input;
        if (!looking)
            continue;
        const auto leads = static_cast<std::uint32_t>(_mm256_movemask_epi8(atLeast(input, 0xC2)));
        if (leads == 0)
            continue;
        // The code point each byte would begin, worked out 16 at a time, so that only the
        // look-up is left for each character (the Japanese table's check: 78 ms to 71 ms).
        alignas(32) std::uint16_t codes[32];
        codePoints(block, codes);
        std::uint64_t missing =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(atLeast(input, 0xF0))) & leads;
        for (std::uint32_t rest = leads; rest != 0; rest &= rest - 1) {
            const std::uint32_t code = codes[__builtin_ctz(rest)];
            missing |= ~(hasCode[code >> 6] >> (code & 63)) & 1;
        }
        if (missing != 0) {
            const std::string_view found =
                firstNotInShiftJisFrom(text.substr(i, std::min<std::size_t>(size - i, 35)), leads);
            if (!found.empty()) {
                scan.notInShiftJis = found;
                looking = false;
            }
        }
    }
    error = _mm256_or_si256(error, incomplete);
    if (!_mm256_testz_si256(error, error))
        return scanUtf8(text, from, lookForShiftJis);
    return scan;
}

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

std::size_t shiftJisFailureFast(std::string_view text, std::size_t from) {
#if defined(__x86_64__)
    if (hasAvx2())
        return shiftJisFailureAvx2(text, from);
#endif
    return shiftJisFailure(text, from);
}

Utf8Scan scanUtf8Fast(std::string_view text, std::size_t from, bool lookForShiftJis) {
#if defined(__x86_64__)
    if (hasAvx2())
        return scanUtf8Avx2(text, from, lookForShiftJis);
#endif
    return scanUtf8(text, from, lookForShiftJis);
}

} // namespace

SourceCharacters scanCharacters(std::string_view text, bool markedUtf8, bool lookForShiftJis) {
    SourceCharacters found;
    const std::size_t start = firstNonAscii(text);
    if (start == text.size()) {
        found.encoding = markedUtf8 ? core::TextEncoding::Utf8 : core::TextEncoding::ShiftJis;
        return found;
    }
    const Utf8Scan utf8 = scanUtf8Fast(text, start, lookForShiftJis);
    if (utf8.failure == std::string_view::npos || markedUtf8) {
        found.encoding = core::TextEncoding::Utf8;
        found.firstUndecodable = utf8.failure;
        found.firstNotInShiftJis = utf8.notInShiftJis;
        return found;
    }
    const std::size_t shiftJis = shiftJisFailureFast(text, start);
    // Neither reads the whole text: the one that reads its first character is taken to be meant.
    if (shiftJis == std::string_view::npos || utf8.failure == start) {
        found.encoding = core::TextEncoding::ShiftJis;
        found.firstUndecodable = shiftJis;
        return found;
    }
    found.encoding = core::TextEncoding::Utf8;
    found.firstUndecodable = utf8.failure;
    return found;
}

PieceCharacters scanPiece(std::string_view piece) {
    PieceCharacters found;
    const std::size_t start = firstNonAscii(piece);
    if (start == piece.size())
        return found;
    found.firstNonAscii = start;
    const Utf8Scan utf8 = scanUtf8Fast(piece, start, true);
    found.utf8Failure = utf8.failure;
    found.notInShiftJis = utf8.notInShiftJis;
    if (utf8.failure != std::string_view::npos)
        found.shiftJisFailure = shiftJisFailureFast(piece, start);
    return found;
}

std::size_t shiftJisFailureFrom(std::string_view text, std::size_t from) {
    return shiftJisFailureFast(text, from);
}

bool decodesCleanly(std::string_view bytes, core::TextEncoding encoding) {
    const std::size_t start = firstNonAscii(bytes);
    if (start == bytes.size())
        return true;
    if (encoding == core::TextEncoding::Utf8)
        return scanUtf8Fast(bytes, start, false).failure == std::string_view::npos;
    return shiftJisFailureFast(bytes, start) == std::string_view::npos;
}

std::string_view firstNotInShiftJis(std::string_view utf8) {
    const std::size_t start = firstNonAscii(utf8);
    if (start == utf8.size())
        return {};
    const Utf8Scan scan = scanUtf8Fast(utf8, start, true);
    if (!scan.notInShiftJis.empty() || scan.failure == std::string_view::npos)
        return scan.notInShiftJis;
    return utf8.substr(scan.failure, 1);
}

} // namespace imports
