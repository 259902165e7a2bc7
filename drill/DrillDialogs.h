#pragma once

#include "ScreenText.h"
#include "core/SharedDeck.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace drill {

// The message box's button sets and answers, with the values the drill's callers rely on.
inline constexpr unsigned MB_YESNOCANCEL = 3;
inline constexpr unsigned MB_RETRYCANCEL = 5;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDRETRY = 4;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// What a drill command asks of the user in the middle of its work. The window implements it
// with real dialogs; tests script the answers.
class DrillDialogs {
public:
    virtual ~DrillDialogs() = default;

    // The open dialog, preset with a file name. The chosen full path, or nothing on cancel.
    virtual std::optional<std::filesystem::path>
    runOpenDialog(const std::filesystem::path& preset) = 0;
    // The save dialog, preset with a file name; it asks before accepting an existing file.
    virtual std::optional<std::filesystem::path>
    runSaveDialog(const std::filesystem::path& preset) = 0;
    // A modal message box owned by the main window; returns the code of the button pressed.
    virtual int messageBox(const ScreenText& text, std::string_view caption, unsigned type) = 0;

    // What the user wants when the file a save would write was changed outside the program
    // since it was read or last saved.
    using OutsideChangeAnswer = core::OutsideChangeAnswer;
    virtual OutsideChangeAnswer askAboutOutsideChange(const std::filesystem::path& file) = 0;
    // Whether a load may drop changes other windows (the deck editor) made and did not save.
    virtual bool mayDropOthersChanges() = 0;
};

} // namespace drill
