#pragma once

#include "drill/DrillDialogs.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Dialogs whose answers a test scripts in advance and whose calls it reads back. Once the script
// has run out, every dialog gets the standing answer: cancelled, and Cancel, unless set.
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
    std::optional<std::filesystem::path> standingOpenAnswer;
    int standingMessageAnswer = drill::IDCANCEL;
    // Runs while the message box is open, as the window's timer may.
    std::function<void()> whileMessageOpen;

    std::deque<OutsideChangeAnswer> outsideChangeAnswers;
    bool dropOthersChanges = false;

    std::vector<std::filesystem::path> openPresets;
    std::vector<std::filesystem::path> outsideChangeQuestions;
    int dropQuestions = 0;
    std::vector<std::filesystem::path> savePresets;
    std::vector<MessageCall> messages;

    std::optional<std::filesystem::path>
    runOpenDialog(const std::filesystem::path& preset) override {
        openPresets.push_back(preset);
        return next(openAnswers, standingOpenAnswer);
    }
    std::optional<std::filesystem::path>
    runSaveDialog(const std::filesystem::path& preset) override {
        savePresets.push_back(preset);
        return next(saveAnswers, std::nullopt);
    }
    int messageBox(const drill::ScreenText& text, std::string_view caption,
                   unsigned type) override {
        messages.push_back({text, std::string(caption), type});
        if (whileMessageOpen)
            whileMessageOpen();
        if (messageAnswers.empty())
            return standingMessageAnswer;
        const int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }

    OutsideChangeAnswer askAboutOutsideChange(const std::filesystem::path& file) override {
        outsideChangeQuestions.push_back(file);
        if (outsideChangeAnswers.empty())
            return OutsideChangeAnswer::Cancel;
        const OutsideChangeAnswer answer = outsideChangeAnswers.front();
        outsideChangeAnswers.pop_front();
        return answer;
    }
    bool mayDropOthersChanges() override {
        ++dropQuestions;
        return dropOthersChanges;
    }

private:
    static std::optional<std::filesystem::path>
    next(std::deque<std::optional<std::filesystem::path>>& answers,
         const std::optional<std::filesystem::path>& standing) {
        if (answers.empty())
            return standing;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace testing_support
