#include "UserFile.h"

namespace core {

void chooseTitleAndPrompt(LineList& userLines, Text& titleText, Text& promptText) {
    userLines.load(std::filesystem::path(kUserFileName));
    if (userLines.peek(1) == kUserFileMarker) {
        titleText = userLines.get(0);
        promptText = userLines.get(2);
    } else {
        titleText = Text(std::string(kDefaultTitle));
        promptText = Text(std::string(kDefaultPrompt));
    }
}

} // namespace core
