#pragma once

#include "review/AnswerComparison.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ui {

// The typed answer as the learner sees it marked, in rich text: a correct word in green, a wrong
// one in red, a missing one in brackets in orange where it belongs, an extra one struck through.
QString comparisonHtml(const std::vector<review::ComparedWord>& words, bool byCharacter);

} // namespace ui
