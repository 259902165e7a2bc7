#pragma once

#include "drill/DrillDialogs.h"
#include "drill/RandomSource.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

// Dialogs that give the answers a test lines up and remember what they were asked. A dialog
// with no answer left is cancelled, a message box with none left answered Cancel.
class ScriptedDialogs final : public drill::DrillDialogs {
public:
    std::deque<std::optional<std::filesystem::path>> openAnswers;
    std::deque<int> messageAnswers;

    std::vector<std::filesystem::path> openPresets;
    // Each message as "caption|type|text".
    std::vector<std::string> messages;

    std::optional<std::filesystem::path>
    runOpenDialog(const std::filesystem::path& preset) override;
    std::optional<std::filesystem::path>
    runSaveDialog(const std::filesystem::path& preset) override;
    int messageBox(const drill::ScreenText& text, std::string_view caption, unsigned type) override;
};

// The drill's own generator, remembering the last value it handed out so a test can tell which
// card a draw must lead to.
class RecordingRandom final : public drill::RandomSource {
public:
    void seed(std::uint32_t seed) override { generator_.seed(seed); }
    std::int32_t next() override { return last = generator_.next(); }

    std::int32_t last = 0;

private:
    drill::LinearRandom generator_;
};

} // namespace reliability
