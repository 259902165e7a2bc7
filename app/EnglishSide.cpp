#include "EnglishSide.h"

#include "drill/EnglishText.h"

namespace app {

review::EnglishSide englishSideOf(std::string_view question, std::string_view answer,
                                  core::TextEncoding encoding) {
    const std::optional<drill::CardSide> side = drill::englishSide(question, answer, encoding);
    if (!side)
        return review::EnglishSide::Neither;
    return *side == drill::CardSide::Question ? review::EnglishSide::Question
                                              : review::EnglishSide::Answer;
}

} // namespace app
