#pragma once

#include "review/AnswerComparison.h"

#include <QString>
#include <vector>

namespace ui {

// The typed answer as the learner typed it, blanks and all, marked in rich text: a correct word
// in green, a wrong one in red and underlined, a missing one in brackets in orange where it
// belongs, an extra one struck through. The marks do not lean on colour alone.
QString comparisonHtml(const std::vector<review::ComparedWord>& words, bool byCharacter);

// What each mark used in the words means, each shown as it is drawn ("下線 = 違う語"); empty
// when every word is correct.
QString comparisonLegendHtml(const std::vector<review::ComparedWord>& words, bool byCharacter);

} // namespace ui
