#include "core/TextCodec.h"

#include "core/Utf8.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(TextCodec, DecodesShiftJisAsCodePage932) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ABC 123", "ABC 123"},
        {"\\~", "\\~"},                         // backslash and tilde stay ASCII
        {"\xB1\xB2\xB3\xDF", "ｱｲｳﾟ"},           // half-width katakana
        {"\x95\x5C\x8E\xA6", "表示"},           // 0x5C as second byte
        {"\x83\x5C\x83\x74\x83\x67", "ソフト"}, // ditto
        {"\x83\x7C\x83\x8B", "ポル"},           // 0x7C as second byte
        {"\x87\x40\x87\x8A", "①㈱"},            // NEC special characters
        {"\xFA\x40\xFA\x5C", "ⅰ纊"},            // IBM extensions
        {"\xED\x40", "纊"},                     // NEC-selected IBM extensions
        {"\x81\x60", "～"},                     // wave dash: full-width tilde
        {"\x81\x40", "　"},                     // full-width blank
        {"\x82\xA0\x88\x9F", "あ亜"},
        {"\x80", "\uFFFD"},
        {"\xA0", "\uFFFD"},
        {"\xFD\xFE\xFF", "\uFFFD\uFFFD\uFFFD"},
        {"A\x81", "A\uFFFD"},                   // a lead byte alone at the end
        {"\x81\x0D"s + "B", "\uFFFD\rB"},       // a lead byte without its partner
        {"\x82\xA0\x80\x82\xA2", "あ\uFFFDい"}, // decoding goes on after a bad byte
        {"\t\x1A\x7F", "\t\x1A\x7F"},           // control bytes unchanged
        {"", ""},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        EXPECT_EQ(core::decodeToUtf8(bytes, core::TextEncoding::ShiftJis), text);
    }
}

// Pure ASCII is decoded without the code page's tables; it must read exactly as it does beside a
// character that needs them.
TEST(TextCodec, DecodesEveryAsciiByteAloneAsTheCodePageDoes) {
    for (const core::TextEncoding encoding :
         {core::TextEncoding::ShiftJis, core::TextEncoding::Utf8}) {
        const std::string kana = encoding == core::TextEncoding::ShiftJis ? "\x82\xA0" : "あ";
        for (int byte = 0; byte < 0x80; ++byte) {
            SCOPED_TRACE(byte);
            const std::string ascii(1, static_cast<char>(byte));
            EXPECT_EQ(core::decodeToUtf8(ascii, encoding) + "あ",
                      core::decodeToUtf8(ascii + kana, encoding));
        }
    }
}

TEST(TextCodec, DecodesUtf8ShowingEveryBadByteAsReplacement) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"表示 ①～", "表示 ①～"},
        {"\xE8\xA1", "\uFFFD\uFFFD"},           // cut short
        {"\xC0\xAF", "\uFFFD\uFFFD"},           // overlong
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"}, // a surrogate
        {"a\xFFz", "a\uFFFDz"},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        EXPECT_EQ(core::decodeToUtf8(bytes, core::TextEncoding::Utf8), text);
    }
}

TEST(TextCodec, TakesUtf8OnlyForValidUtf8ThatHoldsNonAscii) {
    const std::vector<std::pair<std::string, core::TextEncoding>> cases = {
        {"", core::TextEncoding::ShiftJis},
        {"plain English only\r\n3\r\n12\r\n", core::TextEncoding::ShiftJis},
        {"\x95\x5C\x8E\xA6\r\n", core::TextEncoding::ShiftJis},
        {"\xB1\xB2\xB3", core::TextEncoding::ShiftJis},
        {"英語構文\r\n3\r\n", core::TextEncoding::Utf8},
        {std::string(40, 'a') + "é", core::TextEncoding::Utf8},
        {"\xEF\xBB\xBF"s + "deck", core::TextEncoding::Utf8},
        {std::string(40, 'a') + "表示" + "\x95\x5C", core::TextEncoding::ShiftJis},
        {"表示\xE8\xA1", core::TextEncoding::ShiftJis},
    };
    for (const auto& [bytes, encoding] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        EXPECT_EQ(core::detectEncoding(bytes), encoding);
    }
}

// A text cut for the screen ends between characters, so its last character never shows as a
// replacement.
TEST(TextCodec, CutsBetweenCharacters) {
    struct Case {
        std::string bytes;
        core::TextEncoding encoding;
        std::size_t maxBytes;
        std::string kept;
    };
    const auto sjis = core::TextEncoding::ShiftJis;
    const auto utf8 = core::TextEncoding::Utf8;
    const std::vector<Case> cases = {
        {"ABCDEF", sjis, 4, "ABCD"},
        {"AB", sjis, 4, "AB"},
        {"A\x95\x5C\x8E\xA6", sjis, 2, "A"},         // 表 would be cut after its lead byte
        {"A\x95\x5C\x8E\xA6", sjis, 3, "A\x95\x5C"}, // a trail byte 0x5C is no boundary
        {"\xB1\xB2\xB3", sjis, 2, "\xB1\xB2"},       // half-width katakana are one byte
        {"a表示", utf8, 3, "a"},
        {"a表示", utf8, 4, "a表"},
        {"a\x80\x80\x80\x80z", utf8, 4, "a\x80\x80\x80"}, // no character to step back to
    };
    for (const auto& [bytes, encoding, maxBytes, kept] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes) + " at " + std::to_string(maxBytes));
        EXPECT_EQ(core::prefixOfWholeCharacters(bytes, encoding, maxBytes), kept);
    }
}

TEST(TextCodec, ShowsATextCutForTheScreenWithAMark) {
    EXPECT_EQ(core::shownText("\x95\x5C\x8E\xA6", core::TextEncoding::ShiftJis, 3),
              "表…（以下省略）");
    EXPECT_EQ(core::shownText("表示", core::TextEncoding::Utf8, 6), "表示");
}

// The encoder and the length of a character at each boundary of the byte counts, read back.
TEST(TextCodec, WritesACodePointAsUtf8OfTheLengthItsLeadByteTells) {
    const std::vector<std::pair<char32_t, std::string>> cases = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [code, bytes] : cases) {
        std::string written;
        core::appendUtf8(written, code);
        EXPECT_EQ(written, bytes);
        EXPECT_EQ(core::utf8Length(static_cast<unsigned char>(bytes[0])), bytes.size());
        EXPECT_EQ(core::codePointOfUtf8(bytes), code);
    }
    EXPECT_EQ(core::utf8Length(0x80), 1U) << "a continuation byte stands alone";
}

} // namespace

namespace {

TEST(TextCodec, EncodesWhatDecodesBackAndNamesTheFirstCharacterThatCannot) {
    using core::TextEncoding;
    struct Case {
        std::string text;
        TextEncoding encoding;
        std::string bytes;
        std::string unencodable;
    };
    const std::vector<Case> cases = {
        {"ABC \\~", TextEncoding::ShiftJis, "ABC \\~", ""},
        {"表示ソフト①㈱纊ｱ～", TextEncoding::ShiftJis,
         "\x95\x5C\x8E\xA6\x83\x5C\x83\x74\x83\x67\x87\x40\x87\x8A\xFA\x5C\xB1\x81\x60", ""},
        {"a😀b♥", TextEncoding::ShiftJis, "", "😀"},
        {"円\u00A5", TextEncoding::ShiftJis, "", "\u00A5"}, // no look-alike 0x5C
        {"é", TextEncoding::ShiftJis, "", "é"},
        {"あ\xFF", TextEncoding::ShiftJis, "", "\xFF"},
        {"😀é", TextEncoding::Utf8, "😀é", ""},
        {"a\xE8\xA1", TextEncoding::Utf8, "", "\xE8"},
        {"", TextEncoding::Utf8, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const core::Encoded encoded = core::encodeFromUtf8(c.text, c.encoding);
        EXPECT_EQ(encoded.bytes, c.bytes);
        EXPECT_EQ(encoded.unencodable, c.unencodable);
        if (c.unencodable.empty()) {
            EXPECT_EQ(core::decodeToUtf8(encoded.bytes, c.encoding), c.text);
        }
    }
}

TEST(TextCodec, WritesBothUnicodeMappingsOfTheShiftJisCodesThatHaveTwo) {
    // Each code, its JIS mapping (what input methods type) and its code page 932 mapping (what it
    // reads back as).
    const struct {
        std::string code;
        std::string jis;
        std::string codePage;
    } family[] = {
        {"\x81\x5F", "\\", "\uFF3C"},     {"\x81\x60", "\u301C", "\uFF5E"},
        {"\x81\x61", "\u2016", "\u2225"}, {"\x81\x7C", "\u2212", "\uFF0D"},
        {"\x81\x91", "\u00A2", "\uFFE0"}, {"\x81\x92", "\u00A3", "\uFFE1"},
        {"\x81\xCA", "\u00AC", "\uFFE2"},
    };
    for (const auto& member : family) {
        SCOPED_TRACE(member.codePage);
        const auto encode = [](const std::string& text) {
            const core::Encoded encoded = core::encodeFromUtf8(text, core::TextEncoding::ShiftJis);
            EXPECT_EQ(encoded.unencodable, "");
            return encoded.bytes;
        };
        EXPECT_EQ(encode("a" + member.codePage + "b"), "a" + member.code + "b");
        EXPECT_EQ(core::decodeToUtf8(member.code, core::TextEncoding::ShiftJis), member.codePage);
        // The backslash keeps its one byte.
        EXPECT_EQ(encode("あ" + member.jis),
                  "\x82\xA0" + (member.jis == "\\" ? "\\" : member.code));
    }
    // Only the family: other look-alikes are still refused.
    EXPECT_EQ(core::encodeFromUtf8("\u301C\u00A5", core::TextEncoding::ShiftJis).unencodable,
              "\u00A5");
}

} // namespace

// The table a bulk conversion uses gives exactly the encoder's bytes: every code point below
// U+10000 (surrogates as the invalid bytes they are), and text that mixes them.
TEST(TextCodec, WritesShiftJisByTableAsTheEncoderDoes) {
    const auto tableBytes = [](std::string_view utf8) -> std::optional<std::string> {
        std::string out(utf8.size() + 1, '\0');
        char* end = core::writeShiftJis(utf8, out.data());
        if (end == nullptr)
            return std::nullopt;
        out.resize(static_cast<std::size_t>(end - out.data()));
        return out;
    };
    const auto encoderBytes = [](std::string_view utf8) -> std::optional<std::string> {
        core::Encoded encoded = core::encodeFromUtf8(utf8, core::TextEncoding::ShiftJis);
        if (!encoded.unencodable.empty())
            return std::nullopt;
        return std::move(encoded.bytes);
    };
    for (char32_t code = 0; code < 0x10000; ++code) {
        std::string character;
        if (code < 0x80) {
            character += static_cast<char>(code);
        } else if (code < 0x800) {
            character += static_cast<char>(0xC0 | code >> 6);
            character += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            character += static_cast<char>(0xE0 | code >> 12);
            character += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            character += static_cast<char>(0x80 | (code & 0x3F));
        }
        ASSERT_EQ(tableBytes(character), encoderBytes(character))
            << std::hex << static_cast<std::uint32_t>(code);
    }
    for (const std::string_view text :
         {"He is too young to drive. 彼は若すぎて運転できない。ｶﾀｶﾅ ～〜−", "abc \xF0\x9F\x98\x80",
          "truncated \xE3\x81", "\xC0\xAF overlong", "①②Ⅻ㈱ 髙﨑"})
        EXPECT_EQ(tableBytes(text), encoderBytes(text)) << text;
}
