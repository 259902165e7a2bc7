#include "EnglishText.h"

#include "core/DeckLayout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace drill {
namespace {

// Enough of a line to tell its script; a line of megabytes costs no more than this.
constexpr std::size_t kClassifiedBytes = 4096;
// About twenty seconds of speech at the normal rate.
constexpr std::size_t kSpokenBytes = 500;

bool isUtf8Continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

bool isLatinLetter(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// Calls visit(offset, length) for each character. A Shift-JIS trail byte can look like an ASCII
// letter, so characters are walked, never bytes.
template <typename Visit>
void forEachCharacter(std::string_view bytes, core::TextEncoding encoding, Visit visit) {
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[offset]);
        std::size_t length = 1;
        if (encoding == core::TextEncoding::ShiftJis) {
            if (core::isShiftJisLeadByte(byte) && offset + 1 < bytes.size() &&
                core::isShiftJisTrailByte(static_cast<unsigned char>(bytes[offset + 1])))
                length = 2;
        } else {
            while (offset + length < bytes.size() &&
                   isUtf8Continuation(static_cast<unsigned char>(bytes[offset + length])))
                ++length;
        }
        if (!visit(offset, length))
            return;
        offset += length;
    }
}

// A byte that is not valid in the encoding is no character of any script.
bool isOtherScript(unsigned char first, std::size_t length, core::TextEncoding encoding) {
    if (encoding == core::TextEncoding::ShiftJis)
        return length == 2 || (first >= 0xA1 && first <= 0xDF); // half-width katakana
    return length >= 2 && first >= 0xC2;
}

struct ScriptCount {
    std::int64_t latin = 0;
    std::int64_t other = 0;

    // A kana or kanji says about as much as two Latin letters, so a Japanese sentence with an
    // English word in it stays Japanese.
    bool english() const { return latin > 2 * other; }
};

ScriptCount countScripts(std::string_view text, core::TextEncoding encoding) {
    ScriptCount count;
    forEachCharacter(text.substr(0, kClassifiedBytes), encoding,
                     [&](std::size_t offset, std::size_t length) {
                         const auto first = static_cast<unsigned char>(text[offset]);
                         if (length == 1 && isLatinLetter(first))
                             ++count.latin;
                         else if (isOtherScript(first, length, encoding))
                             ++count.other;
                         return true;
                     });
    return count;
}

bool isSentenceEnd(char byte) {
    return byte == '.' || byte == '!' || byte == '?';
}

} // namespace

std::optional<CardSide> englishSide(std::string_view question, std::string_view answer,
                                    core::TextEncoding encoding) {
    const ScriptCount q = countScripts(question, encoding);
    const ScriptCount a = countScripts(answer, encoding);
    if (q.english() && a.english()) {
        // Compares the shares latin / (latin + other) without dividing.
        const bool answerMoreLatin = a.latin * (q.latin + q.other) > q.latin * (a.latin + a.other);
        return answerMoreLatin ? CardSide::Answer : CardSide::Question;
    }
    if (q.english())
        return CardSide::Question;
    if (a.english())
        return CardSide::Answer;
    return std::nullopt;
}

std::string_view spokenPart(std::string_view english, core::TextEncoding encoding) {
    if (english.size() <= kSpokenBytes)
        return english;
    // Blanks and the sentence marks are ASCII bytes below 0x40, which are never the second byte
    // of a Shift-JIS or UTF-8 character, so cutting beside them keeps every character whole.
    const std::string_view window = english.substr(0, kSpokenBytes + 1);
    for (std::size_t blank = window.rfind(' '); blank != std::string_view::npos && blank > 0;
         blank = window.rfind(' ', blank - 1)) {
        if (isSentenceEnd(window[blank - 1]))
            return english.substr(0, blank);
    }
    const std::size_t lastBlank = window.rfind(' ');
    if (lastBlank != std::string_view::npos && lastBlank > 0)
        return english.substr(0, lastBlank);
    std::size_t end = 0;
    forEachCharacter(english.substr(0, kSpokenBytes + 2), encoding,
                     [&](std::size_t offset, std::size_t length) {
                         if (offset + length > kSpokenBytes)
                             return false;
                         end = offset + length;
                         return true;
                     });
    return english.substr(0, end);
}

std::optional<EnglishOnShow> englishOnShow(const DrillState& state, const CardView& view) {
    // Position 0 is the header triple, and the end-of-pass display stands there too.
    if (state.Deck.count() == 0 || state.Pos < core::deck_layout::kHeaderLines)
        return std::nullopt;
    const ScreenText& question = view.label6;
    const ScreenText& answer = view.label9;
    const std::optional<CardSide> side =
        englishSide(question.bytes.view(), answer.bytes.view(), question.encoding);
    if (!side)
        return std::nullopt;
    const ScreenText& box = *side == CardSide::Question ? question : answer;
    const core::Text spoken(box.bytes.keepAlive(), spokenPart(box.bytes.view(), box.encoding));
    return EnglishOnShow{*side, ScreenText::fileText("", spoken, box.encoding),
                         *side == CardSide::Question ? view.label6Visible : view.label9Visible};
}

} // namespace drill
