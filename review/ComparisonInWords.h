#pragma once

#include "AnswerComparison.h"

#include <string>
#include <vector>

namespace review {

// The marked answer told in words, for whoever cannot see its colours and lines (a screen
// reader, a tooltip): the answer as typed, each word not correct followed by what is wrong with
// it, e.g. "I had（違う語、正しくは「have」） a（抜けた語「red」） pen（余分な語）".
std::string comparisonInWords(const std::vector<ComparedWord>& words, bool byCharacter);

} // namespace review
