#pragma once

#include "review/ReviewPresenter.h"

namespace app {

// Which side of a card is the English one, for the review as for the drill: the drill's rule
// (drill/EnglishText.h), which the drill's read-aloud commands use too, so both windows read the
// same side aloud.
review::EnglishSide englishSideOf(std::string_view question, std::string_view answer,
                                  core::TextEncoding encoding);

} // namespace app
