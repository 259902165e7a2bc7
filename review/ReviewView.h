#pragma once

#include "AnswerComparison.h"
#include "Fsrs.h"
#include "core/Text.h"
#include "core/TextCodec.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace review {

// Everything of the review window that the presenter decides. Texts of the program are UTF-8;
// the card's texts are the deck's bytes, which only the screen decodes. The window copies what
// changed since it last looked.
struct ReviewView {
    // Which parts show.
    bool questionShown = false;
    bool answerShown = false;
    // The line to type the answer in, before it is compared.
    bool answerLineShown = false;
    bool comparisonShown = false;
    bool showAnswerButtonShown = false;
    bool gradesShown = false;
    bool messageShown = true;
    // The history is being read (the message says so): the busy cursor shows.
    bool loading = false;

    std::string counts;
    std::string message;
    std::string showAnswerCaption;

    core::Text question;
    core::Text answer;
    core::Text explanation;
    core::TextEncoding encoding = core::TextEncoding::ShiftJis;

    // The typed answer against the card's, and a line that counts what went wrong.
    std::vector<ComparedWord> comparison;
    // Character by character (a Japanese answer), else word by word.
    bool comparedByCharacter = false;
    // The same told in words (each mark named), for a screen reader and the tooltip.
    std::string comparisonInWords;
    std::string comparisonSummary;
    // The grade Enter takes once the typed answer is compared.
    std::optional<Grade> suggestedGrade;

    // What the commands can do now.
    bool canShowAnswer = false;
    bool canSubmitTyped = false;
    bool canGrade = false;

    // The English side of the card while it is in view (an answer only once shown), for reading
    // aloud; empty when none.
    core::Text englishInView;
    // Rises whenever a card's question comes on show afresh: the clock of the answer starts, and
    // what was being read stops.
    std::uint64_t cardSerial = 0;

    // The history's problems, a sentence each, for the status bar, once for each history read.
    std::uint64_t problemsSerial = 0;
    std::vector<std::string> problems;

    // The settings, for the menu's ticks.
    double desiredRetention = Fsrs::kDefaultRetention;
    bool typedAnswers = false;
    bool strictComparison = false;
};

} // namespace review
