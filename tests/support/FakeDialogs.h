#pragma once

#include "drill/DrillDialogs.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Dialogs whose answers a test scripts in advance and whose calls it reads back. An unscripted
// dialog is cancelled, and an unscripted message box answered with Cancel.
class FakeDialogs final : public drill::DrillDialogs {
public:
    struct MessageCall {
        drill::ScreenText text;
        std::string caption;
        unsigned type;
    };

    std::deque<std::optional<std::filesystem::path>> openAnswers;
    std::deque<std::optional<std::filesystem::path>> saveAnswers;
    std::deque<int> messageAnswers;
    // Runs while the message box is open, as the window's timer may.
    std::function<void()> whileMessageOpen;

    std::vector<std::filesystem::path> openPresets;
    std::vector<std::filesystem::path> savePresets;
    std::vector<MessageCall> messages;

    std::optional<std::filesystem::path>
    runOpenDialog(const std::filesystem::path& preset) override {
        openPresets.push_back(preset);
        return next(openAnswers);
    }
    std::optional<std::filesystem::path>
    runSaveDialog(const std::filesystem::path& preset) override {
        savePresets.push_back(preset);
        return next(saveAnswers);
    }
    int messageBox(const drill::ScreenText& text, std::string_view caption,
                   unsigned type) override {
        messages.push_back({text, std::string(caption), type});
        if (whileMessageOpen)
            whileMessageOpen();
        if (messageAnswers.empty())
            return drill::IDCANCEL;
        const int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }

private:
    static std::optional<std::filesystem::path>
    next(std::deque<std::optional<std::filesystem::path>>& answers) {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace testing_support
