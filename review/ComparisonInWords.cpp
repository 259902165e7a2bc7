#include "ComparisonInWords.h"

namespace review {

std::string comparisonInWords(const std::vector<ComparedWord>& words, bool byCharacter) {
    const std::string unit = byCharacter ? "字" : "語";
    std::string text;
    for (const ComparedWord& word : words) {
        switch (word.mark) {
        case WordMark::Correct:
            text += word.typedBefore + word.typed;
            break;
        case WordMark::Wrong:
            text += word.typedBefore + word.typed + "（違う" + unit + "、正しくは「" +
                    word.expected + "」）";
            break;
        case WordMark::Missing:
            text += "（抜けた" + unit + "「" + word.expected + "」）";
            break;
        case WordMark::Extra:
            text += word.typedBefore + word.typed + "（余分な" + unit + "）";
            break;
        }
    }
    return text;
}

} // namespace review
