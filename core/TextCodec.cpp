#include "TextCodec.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iconv.h>
#include <stdexcept>
#include <vector>

namespace core {
namespace {

constexpr std::string_view kReplacement = kReplacementCharacter;

// The length of the valid UTF-8 sequence at the start of bytes, or 0 if there is none.
std::size_t utf8SequenceLength(std::string_view bytes) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

std::string decodeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = utf8SequenceLength(bytes);
        if (length == 0) {
            out += kReplacement;
            bytes.remove_prefix(1);
        } else {
            out.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
    }
    return out;
}

// Code page 932, the Windows form of Shift-JIS: 0x5C stays a backslash, 0x7E a tilde, and the
// NEC and IBM extensions decode. Plain SHIFT_JIS tables get all of these wrong.
class Cp932Decoder {
public:
    Cp932Decoder()
        : handle_(::iconv_open("UTF-8", "CP932")) {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv has no CP932 table");
    }
    ~Cp932Decoder() { ::iconv_close(handle_); }
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    std::string decode(std::string_view bytes) {
        std::string out;
        out.resize(bytes.size() * 3 + 4);
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        ::iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            if (::iconv(handle_, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1))
                break;
            // A byte that begins no character of the code page (or a lead byte without its
            // partner) shows as the replacement character; decoding goes on after it.
            std::memcpy(outPtr, kReplacement.data(), kReplacement.size());
            outPtr += kReplacement.size();
            outLeft -= kReplacement.size();
            ++in;
            --inLeft;
            ::iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(static_cast<std::size_t>(outPtr - out.data()));
        return out;
    }

private:
    iconv_t handle_;
};

// The reverse table. iconv stops at the first character without a code; Cp932Decoder then tells
// whether a code found stands for the same character.
class Cp932Encoder {
public:
    Cp932Encoder()
        : handle_(::iconv_open("CP932", "UTF-8")) {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv has no CP932 table");
    }
    ~Cp932Encoder() { ::iconv_close(handle_); }
    Cp932Encoder(const Cp932Encoder&) = delete;
    Cp932Encoder& operator=(const Cp932Encoder&) = delete;

    // The bytes, and how much of the text went in before a character without a code.
    std::pair<std::string, std::size_t> encode(std::string_view utf8) {
        std::string out;
        out.resize(utf8.size() + 4);
        char* in = const_cast<char*>(utf8.data());
        std::size_t inLeft = utf8.size();
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        ::iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        // No character is longer in code page 932 than in UTF-8, so the output never runs out.
        ::iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
        out.resize(static_cast<std::size_t>(outPtr - out.data()));
        return {std::move(out), utf8.size() - inLeft};
    }

private:
    iconv_t handle_;
};

// Seven Shift-JIS codes have two Unicode mappings: the JIS one, which most input methods type,
// and code page 932's, which the decoder reads. Either is written as the code; the JIS form is
// what a text holds here, the other what it reads back as. 0x815F's JIS form is the backslash,
// which stays 0x5C.
struct TwoMappings {
    std::string_view jis;
    std::string_view codePage;
};
constexpr TwoMappings kTwoMappings[] = {
    {"\u301C", "\uFF5E"}, // 0x8160 WAVE DASH, FULLWIDTH TILDE
    {"\u2016", "\u2225"}, // 0x8161 DOUBLE VERTICAL LINE, PARALLEL TO
    {"\u2212", "\uFF0D"}, // 0x817C MINUS SIGN, FULLWIDTH HYPHEN-MINUS
    {"\u00A2", "\uFFE0"}, // 0x8191 CENT SIGN, FULLWIDTH CENT SIGN
    {"\u00A3", "\uFFE1"}, // 0x8192 POUND SIGN, FULLWIDTH POUND SIGN
    {"\u00AC", "\uFFE2"}, // 0x81CA NOT SIGN, FULLWIDTH NOT SIGN
};

// The text with every JIS form of the table above in its code page 932 form: what the text reads
// back as once written.
std::string codePageForms(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::size_t length = std::max<std::size_t>(utf8SequenceLength(utf8), 1);
        const std::string_view character = utf8.substr(0, length);
        std::string_view kept = character;
        for (const TwoMappings& mappings : kTwoMappings) {
            if (character == mappings.jis)
                kept = mappings.codePage;
        }
        out += kept;
        utf8.remove_prefix(length);
    }
    return out;
}

bool isAscii(std::string_view bytes) noexcept {
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
    }
    return true;
}

Cp932Decoder& cp932Decoder() {
    static Cp932Decoder decoder;
    return decoder;
}

// The first character of valid UTF-8 text that has no code of its own in code page 932.
std::string_view firstUnencodable(std::string_view utf8, Cp932Encoder& encoder) {
    while (!utf8.empty()) {
        const std::size_t length = utf8SequenceLength(utf8);
        const std::string_view character = utf8.substr(0, length);
        if (length > 1) {
            auto [bytes, taken] = encoder.encode(character);
            if (taken != length || cp932Decoder().decode(bytes) != codePageForms(character))
                return character;
        }
        utf8.remove_prefix(length);
    }
    return {};
}

Encoded encodeCp932(std::string_view utf8) {
    static Cp932Encoder encoder;
    // The whole text at once, checked by decoding it back; a character at a time only to find
    // the one that failed.
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = utf8SequenceLength(utf8.substr(i));
        if (length == 0) {
            const std::string_view bad = firstUnencodable(utf8.substr(0, i), encoder);
            return {{}, bad.empty() ? utf8.substr(i, 1) : bad};
        }
        i += length;
    }
    auto [bytes, taken] = encoder.encode(utf8);
    if (taken == utf8.size() && cp932Decoder().decode(bytes) == codePageForms(utf8))
        return {std::move(bytes), {}};
    return {{}, firstUnencodable(utf8, encoder)};
}

} // namespace

void forEachShiftJisCode(const std::function<void(std::uint32_t, std::string_view)>& visit) {
    // Each code on a line of its own, so that one that does not decode cannot take its neighbour
    // with it, and all decoded in one call.
    std::string codes;
    std::vector<std::uint32_t> order;
    const auto add = [&](std::uint32_t code) {
        if (code > 0xFF)
            codes += static_cast<char>(code >> 8);
        codes += static_cast<char>(code & 0xFF);
        codes += '\n';
        order.push_back(code);
    };
    for (std::uint32_t single = 0x80; single <= 0xFF; ++single)
        add(single);
    for (std::uint32_t lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isShiftJisLeadByte(static_cast<unsigned char>(lead)))
            continue;
        for (std::uint32_t trail = 0x40; trail <= 0xFC; ++trail) {
            if (isShiftJisTrailByte(static_cast<unsigned char>(trail)))
                add(lead << 8 | trail);
        }
    }
    const std::string decoded = cp932Decoder().decode(codes);
    std::size_t start = 0;
    for (const std::uint32_t code : order) {
        const std::size_t end = decoded.find('\n', start);
        visit(code, std::string_view(decoded).substr(start, end - start));
        start = end + 1;
    }
}

namespace {

// Every character code page 932 writes, with the code encodeCp932 gives it: what the encoder
// writes for a character is one fixed code, so a table made once from the encoder itself gives
// the same bytes without two iconv calls and a comparison a line (a mostly-Japanese table of
// three million lines made a Shift-JIS deck: 3.9 s to 0.8 s of processor time).
class Cp932Table {
public:
    Cp932Table() {
        Cp932Encoder encoder;
        forEachShiftJisCode(
            [&](std::uint32_t, std::string_view character) { take(character, encoder); });
        for (const TwoMappings& mappings : kTwoMappings)
            take(mappings.jis, encoder);
    }

    static constexpr std::uint16_t kNone = 0xFFFF;

    // The code, or kNone where there is none; a single byte (ASCII as itself) stands below 0x100.
    std::uint16_t code(char32_t character) const noexcept {
        return character < codes_.size() ? codes_[character] : kNone;
    }

private:
    void take(std::string_view character, Cp932Encoder& encoder) {
        const std::size_t length = utf8SequenceLength(character);
        if (length < 2 || length != character.size())
            return;
        const auto [bytes, taken] = encoder.encode(character);
        if (taken != length || bytes.empty() || bytes.size() > 2 ||
            cp932Decoder().decode(bytes) != codePageForms(character))
            return;
        const auto first = static_cast<unsigned char>(bytes[0]);
        codes_[codePointOfUtf8(character)] = static_cast<std::uint16_t>(
            bytes.size() == 1 ? first : first << 8 | static_cast<unsigned char>(bytes[1]));
    }

    std::array<std::uint16_t, 0x10000> codes_ = [] {
        std::array<std::uint16_t, 0x10000> codes;
        codes.fill(kNone);
        for (std::uint16_t ascii = 0; ascii < 0x80; ++ascii)
            codes[ascii] = ascii;
        return codes;
    }();
};

const Cp932Table& cp932Table() {
    static const Cp932Table table;
    return table;
}

} // namespace

bool hasShiftJisCode(char32_t character) {
    return cp932Table().code(character) != Cp932Table::kNone;
}

namespace {

// One character of any length the careful way; nullptr where it has no code.
char* writeOneCharacter(std::string_view rest, std::size_t& length, char* out) {
    length = utf8SequenceLength(rest);
    if (length == 0)
        return nullptr;
    const std::uint16_t code = cp932Table().code(codePointOfUtf8(rest.substr(0, length)));
    if (code == Cp932Table::kNone)
        return nullptr;
    if (code > 0xFF)
        *out++ = static_cast<char>(code >> 8);
    *out++ = static_cast<char>(code & 0xFF);
    return out;
}

} // namespace

char* writeShiftJis(std::string_view utf8, char* out) {
    const Cp932Table& table = cp932Table();
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    std::size_t i = 0;
    // Text comes in runs of ASCII and runs of three-byte characters (kana and kanji): each run
    // goes through a loop of its own whose step does not wait on the bytes it reads, so the
    // reads of one character overlap those of the next (141 MB of mostly-Japanese text:
    // 302 ms a character at a time through one loop, 195 ms so, where iconv takes 527 ms).
    while (i < size) {
        if (bytes[i] < 0x80) {
            while (i + 8 <= size) {
                std::uint64_t word;
                std::memcpy(&word, bytes + i, 8);
                if ((word & 0x8080808080808080ull) != 0)
                    break;
                std::memcpy(out, &word, 8);
                out += 8;
                i += 8;
            }
            while (i < size && bytes[i] < 0x80)
                *out++ = static_cast<char>(bytes[i++]);
            continue;
        }
        bool fault = false;
        while (i + 3 <= size && (bytes[i] & 0xF0) == 0xE0) {
            const std::uint32_t b1 = bytes[i + 1];
            const std::uint32_t b2 = bytes[i + 2];
            const std::uint32_t character =
                (bytes[i] & 0x0Fu) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
            const std::uint16_t code = table.code(character);
            // An overlong form, a surrogate or a missing continuation byte has no code here
            // either way; the careful path below names nothing, so the flag is enough.
            fault |= ((b1 & 0xC0) | (b2 & 0xC0) << 8) != 0x8080 || character < 0x800 ||
                     code == Cp932Table::kNone;
            const bool pair = code > 0xFF;
            const auto written = pair ? static_cast<std::uint16_t>(code >> 8 | code << 8) : code;
            std::memcpy(out, &written, 2);
            out += pair ? 2 : 1;
            i += 3;
        }
        if (fault)
            return nullptr;
        if (i < size && bytes[i] >= 0x80 && !(i + 3 <= size && (bytes[i] & 0xF0) == 0xE0)) {
            std::size_t length = 0;
            out = writeOneCharacter(utf8.substr(i), length, out);
            if (out == nullptr)
                return nullptr;
            i += length;
        }
    }
    return out;
}

TextEncoding detectEncoding(std::string_view bytes) noexcept {
    bool nonAscii = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Runs of ASCII, the bulk of an English deck, are skipped eight bytes at a time.
        if (i + 8 <= bytes.size()) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const std::size_t length = utf8SequenceLength(bytes.substr(i));
        if (length == 0)
            return TextEncoding::ShiftJis;
        nonAscii = nonAscii || length > 1;
        i += length;
    }
    return nonAscii ? TextEncoding::Utf8 : TextEncoding::ShiftJis;
}

Encoded encodeFromUtf8(std::string_view utf8, TextEncoding encoding) {
    if (isAscii(utf8))
        return {std::string(utf8), {}};
    if (encoding == TextEncoding::ShiftJis)
        return encodeCp932(utf8);
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = utf8SequenceLength(utf8.substr(i));
        if (length == 0)
            return {{}, utf8.substr(i, 1)};
        i += length;
    }
    return {std::string(utf8), {}};
}

std::string decodeToUtf8(std::string_view bytes, TextEncoding encoding) {
    // ASCII reads the same in both encodings; the code page's tables, loaded on first use, cost
    // start-up time that a plain-English file never needs.
    if (isAscii(bytes))
        return std::string(bytes);
    if (encoding == TextEncoding::Utf8)
        return decodeUtf8(bytes);
    return cp932Decoder().decode(bytes);
}

std::string_view prefixOfWholeCharacters(std::string_view bytes, TextEncoding encoding,
                                         std::size_t maxBytes) noexcept {
    if (bytes.size() <= maxBytes)
        return bytes;
    std::size_t end = maxBytes;
    if (encoding == TextEncoding::Utf8) {
        // Step back over continuation bytes to the start of the character the cut falls in.
        std::size_t start = end;
        while (start > 0 && end - start < 3 &&
               (static_cast<unsigned char>(bytes[start]) & 0xC0) == 0x80)
            --start;
        if ((static_cast<unsigned char>(bytes[start]) & 0xC0) != 0x80)
            end = start;
        return bytes.substr(0, end);
    }
    // A Shift-JIS trail byte may look like ASCII, so only a walk from the start finds where the
    // characters begin.
    std::size_t i = 0;
    while (i < maxBytes) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        const bool doubleByte = isShiftJisLeadByte(static_cast<unsigned char>(lead));
        const std::size_t length = doubleByte ? 2 : 1;
        if (i + length > maxBytes)
            break;
        i += length;
    }
    return bytes.substr(0, i);
}

std::string shownText(std::string_view bytes, TextEncoding encoding, std::size_t maxBytes) {
    const std::string_view shown = prefixOfWholeCharacters(bytes, encoding, maxBytes);
    std::string text = decodeToUtf8(shown, encoding);
    if (shown.size() < bytes.size())
        text += "…（以下省略）";
    return text;
}

bool isValidUtf8(std::string_view bytes) noexcept {
    return isAscii(bytes) || detectEncoding(bytes) == TextEncoding::Utf8;
}

std::string_view encodingName(TextEncoding encoding) noexcept {
    return encoding == TextEncoding::ShiftJis ? "Shift-JIS" : "UTF-8";
}

} // namespace core
