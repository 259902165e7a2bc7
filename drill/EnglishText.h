#pragma once

#include "CardView.h"
#include "DrillState.h"
#include "ScreenText.h"
#include "core/TextCodec.h"

#include <optional>
#include <string_view>

namespace drill {

// Which side of a card is the English one, and how much of it is read aloud. The choice is made
// on the deck's bytes, so the drill stays free of any speech engine; the window decodes and
// speaks what it is given.

enum class CardSide { Question, Answer };

// A text is English when it is mostly Latin letters: more than twice as many as the characters
// of other scripts; digits, blanks and punctuation count for neither. When both sides are
// English the one with the larger share of Latin letters is chosen, the question on a tie. Only
// the start of a huge line is looked at.
std::optional<CardSide> englishSide(std::string_view question, std::string_view answer,
                                    core::TextEncoding encoding);

// As much of an English text as is read aloud: all of it up to a bound, past the bound the
// whole sentences that fit, else the words that fit, else the characters that fit.
std::string_view spokenPart(std::string_view english, core::TextEncoding encoding);

struct EnglishOnShow {
    CardSide side = CardSide::Question;
    // The spoken part, in the deck's encoding.
    ScreenText text;
    // Whether the box that holds it is visible.
    bool revealed = false;
};

// The English text of the card on show, revealed or not; nothing before a load, on the header
// triple, on the end-of-pass display or when neither side is English.
std::optional<EnglishOnShow> englishOnShow(const DrillState& state, const CardView& view);

} // namespace drill
