#pragma once

#include "Fsrs.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace review {

// A typed answer held against the card's answer, as the learner sees it marked.

enum class WordMark { Correct, Wrong, Missing, Extra };

struct ComparedWord {
    WordMark mark = WordMark::Correct;
    // As typed (empty for a missing word) and as the card has it (empty for an extra word).
    std::string typed;
    std::string expected;
    // What was typed between the typed word before and this one, the learner's own blanks (or
    // nothing, as before the comma of "fine,"), so the answer can be shown as it was typed;
    // empty for a missing word and for the first word typed.
    std::string typedBefore;
};

struct ComparisonRules {
    // An English answer is compared word by word, a Japanese one (written without blanks)
    // character by character.
    bool byCharacter = false;
    // Case, the blanks around punctuation and full-width against half-width forms count.
    bool strict = false;
};

struct AnswerComparison {
    // The typed answer and the card's aligned, in the card's order.
    std::vector<ComparedWord> words;
    // The words not correct: wrong, missing and extra alike.
    int errors = 0;
    // Either side was too long to compare whole: only its beginning was (kMostComparedWords).
    bool shortened = false;
};

// A sentence is a few dozen words; past this the rest is left out, so a pasted megabyte costs
// no more than a long sentence (the alignment grows with the product of the two lengths).
inline constexpr std::size_t kMostComparedWords = 400;

// Both texts in UTF-8. Aligns them by the fewest edits (a word changed, left out or added),
// preferring a correct word where two alignments cost the same.
AnswerComparison compareAnswer(std::string_view typed, std::string_view expected,
                               ComparisonRules rules);

// All words right: good; one wrong, missing or extra: hard; more: again.
Grade suggestedGrade(const AnswerComparison& comparison);

} // namespace review
