#include "DrillFakes.h"

namespace reliability {

std::optional<std::filesystem::path>
ScriptedDialogs::runOpenDialog(const std::filesystem::path& preset) {
    openPresets.push_back(preset);
    if (openAnswers.empty())
        return std::nullopt;
    auto answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

std::optional<std::filesystem::path> ScriptedDialogs::runSaveDialog(const std::filesystem::path&) {
    return std::nullopt;
}

int ScriptedDialogs::messageBox(const drill::ScreenText& text, std::string_view caption,
                                unsigned type) {
    messages.push_back(std::string(caption) + "|" + std::to_string(type) + "|" + text.before +
                       text.bytes.str() + text.after);
    if (messageAnswers.empty())
        return drill::IDCANCEL;
    const int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

} // namespace reliability
