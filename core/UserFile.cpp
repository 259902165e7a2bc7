#include "UserFile.h"

namespace core {

UserTexts chooseTitleAndPrompt(LineList& userLines, Text& titleText, Text& promptText) {
    userLines.load(std::filesystem::path(kUserFileName));
    if (userLines.peek(1) == kUserFileMarker) {
        titleText = userLines.get(0);
        promptText = userLines.get(2);
        return UserTexts::FromFile;
    }
    titleText = Text(std::string(kDefaultTitle));
    promptText = Text(std::string(kDefaultPrompt));
    return UserTexts::BuiltIn;
}

} // namespace core
