#include "AnswerComparison.h"

#include "core/TextCodec.h"
#include "core/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace review {
namespace {

struct Token {
    // A piece of the text compared, so its place in it is known too.
    std::string_view shown;
    // What is compared: the shown text itself, or under the lenient rules its folded form.
    std::string key;
};

// Calls visit(character) for each UTF-8 character; a byte that begins none stands alone.
template <typename Visit> void forEachCharacter(std::string_view text, Visit visit) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length =
            std::min(core::utf8Length(static_cast<unsigned char>(text[at])), text.size() - at);
        visit(text.substr(at, length));
        at += length;
    }
}

char32_t codePoint(std::string_view character) {
    return core::isValidUtf8(character) ? core::codePointOfUtf8(character) : 0xFFFD;
}

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\u3000';
}

// Full-width letters, digits and marks as their ASCII forms, typographic quotes as typed ones,
// letters in lower case.
char32_t folded(char32_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E)
        c -= 0xFEE0;
    else if (c == U'\u2018' || c == U'\u2019')
        c = U'\'';
    else if (c == U'\u201C' || c == U'\u201D')
        c = U'"';
    if (c >= U'A' && c <= U'Z')
        c += U'a' - U'A';
    return c;
}

bool isPunctuation(char32_t c) {
    const bool ascii = (c >= U'!' && c <= U'/') || (c >= U':' && c <= U'@') ||
                       (c >= U'[' && c <= U'`') || (c >= U'{' && c <= U'~');
    return ascii || (c >= U'\u3001' && c <= U'\u3003') || (c >= U'\u3008' && c <= U'\u3011');
}

std::string keyOf(std::string_view shown, bool strict) {
    if (strict)
        return std::string(shown);
    std::string key;
    forEachCharacter(shown, [&](std::string_view character) {
        core::appendUtf8(key, folded(codePoint(character)));
    });
    return key;
}

class Tokens {
public:
    Tokens(const ComparisonRules& rules)
        : rules_(rules) {}

    bool full() const { return tokens_.size() > kMostComparedWords; }

    void add(std::string_view shown) {
        if (!full() && !shown.empty())
            tokens_.push_back({shown, keyOf(shown, rules_.strict)});
    }

    // A run between blanks: one word, or under the lenient rules the marks at either end of it
    // as words of their own, so that "fine," and "fine ," compare alike.
    void addRun(std::string_view run) {
        if (rules_.strict) {
            add(run);
            return;
        }
        std::vector<std::string_view> characters;
        forEachCharacter(run, [&](std::string_view c) { characters.push_back(c); });
        const auto mark = [&](std::size_t i) {
            return isPunctuation(folded(codePoint(characters[i])));
        };
        std::size_t first = 0;
        std::size_t last = characters.size();
        while (first < last && mark(first))
            add(characters[first++]);
        std::size_t trailing = last;
        while (trailing > first && mark(trailing - 1))
            --trailing;
        if (first < trailing) {
            const char* begin = characters[first].data();
            const char* end = characters[trailing - 1].data() + characters[trailing - 1].size();
            add(std::string_view(begin, static_cast<std::size_t>(end - begin)));
        }
        for (std::size_t i = trailing; i < last; ++i)
            add(characters[i]);
    }

    std::vector<Token> take(bool& shortened) {
        if (full()) {
            shortened = true;
            tokens_.resize(kMostComparedWords);
        }
        return std::move(tokens_);
    }

private:
    const ComparisonRules& rules_;
    std::vector<Token> tokens_;
};

std::vector<Token> tokenise(std::string_view text, const ComparisonRules& rules, bool& shortened) {
    Tokens tokens(rules);
    const char* runStart = nullptr;
    const char* runEnd = nullptr;
    const auto endRun = [&] {
        if (runStart != nullptr)
            tokens.addRun(std::string_view(runStart, static_cast<std::size_t>(runEnd - runStart)));
        runStart = nullptr;
    };
    forEachCharacter(text, [&](std::string_view character) {
        if (tokens.full())
            return;
        if (isBlank(codePoint(character))) {
            endRun();
        } else if (rules.byCharacter) {
            tokens.add(character);
        } else {
            if (runStart == nullptr)
                runStart = character.data();
            runEnd = character.data() + character.size();
        }
    });
    endRun();
    return tokens.take(shortened);
}

} // namespace

AnswerComparison compareAnswer(std::string_view typed, std::string_view expected,
                               ComparisonRules rules) {
    AnswerComparison comparison;
    const std::vector<Token> a = tokenise(typed, rules, comparison.shortened);
    const std::vector<Token> b = tokenise(expected, rules, comparison.shortened);
    const std::size_t columns = b.size() + 1;
    // edits[i * columns + j]: the fewest edits from the first i typed words to the first j.
    std::vector<std::uint16_t> edits((a.size() + 1) * columns);
    const auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& {
        return edits[i * columns + j];
    };
    for (std::size_t i = 0; i <= a.size(); ++i)
        at(i, 0) = static_cast<std::uint16_t>(i);
    for (std::size_t j = 0; j <= b.size(); ++j)
        at(0, j) = static_cast<std::uint16_t>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int change = a[i - 1].key == b[j - 1].key ? 0 : 1;
            at(i, j) = static_cast<std::uint16_t>(
                std::min({at(i - 1, j - 1) + change, at(i - 1, j) + 1, at(i, j - 1) + 1}));
        }
    }

    std::size_t i = a.size();
    std::size_t j = b.size();
    // Walking back from the ends, a word left over is taken as extra or missing before a match
    // is, so that the matches fall on the earliest words: a sentence typed twice shows its
    // second copy as the extra one.
    while (i > 0 || j > 0) {
        if (i > 0 && at(i, j) == at(i - 1, j) + 1) {
            comparison.words.push_back({WordMark::Extra, std::string(a[i - 1].shown), {}, {}});
            --i;
        } else if (j > 0 && at(i, j) == at(i, j - 1) + 1) {
            comparison.words.push_back({WordMark::Missing, {}, std::string(b[j - 1].shown), {}});
            --j;
        } else {
            const bool same = a[i - 1].key == b[j - 1].key;
            comparison.words.push_back({same ? WordMark::Correct : WordMark::Wrong,
                                        std::string(a[i - 1].shown),
                                        std::string(b[j - 1].shown),
                                        {}});
            --i, --j;
        }
    }
    std::reverse(comparison.words.begin(), comparison.words.end());
    // What was typed between the words, now that they are in order: the typed ones come in the
    // typed order, each a piece of the same typed text.
    std::size_t nextTyped = 0;
    const char* typedEnd = nullptr;
    for (ComparedWord& word : comparison.words) {
        if (word.mark == WordMark::Missing)
            continue;
        const std::string_view shown = a[nextTyped++].shown;
        if (typedEnd != nullptr)
            word.typedBefore.assign(typedEnd, shown.data());
        typedEnd = shown.data() + shown.size();
    }
    comparison.errors = at(a.size(), b.size());
    return comparison;
}

Grade suggestedGrade(const AnswerComparison& comparison) {
    if (comparison.errors == 0)
        return Grade::Good;
    return comparison.errors == 1 ? Grade::Hard : Grade::Again;
}

} // namespace review
