#pragma once

#include "drill/DrillDialogs.h"

class QWidget;

namespace ui {

// The drill's questions to the user, asked with Qt's own file dialogs and our message box, all
// owned by the main window. What the answers mean is left to the drill.
class QtDrillDialogs final : public drill::DrillDialogs {
public:
    explicit QtDrillDialogs(QWidget& owner);

    std::optional<std::filesystem::path>
    runOpenDialog(const std::filesystem::path& preset) override;
    std::optional<std::filesystem::path>
    runSaveDialog(const std::filesystem::path& preset) override;
    int messageBox(const drill::ScreenText& text, std::string_view caption, unsigned type) override;
    OutsideChangeAnswer askAboutOutsideChange(const std::filesystem::path& file) override;
    bool mayDropOthersChanges() override;

private:
    QWidget& owner_;
};

} // namespace ui
