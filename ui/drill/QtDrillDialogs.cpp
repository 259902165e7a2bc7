#include "QtDrillDialogs.h"

#include "ScreenTextDecoding.h"
#include "WinApi.h"
#include "ui/common/DeckFileDialog.h"
#include "ui/common/OutsideChangeQuestion.h"

#include <utility>

namespace ui {
namespace {

DeckFileDialogSettings dialogSettings(QFileDialog::AcceptMode mode) {
    // A name that does not exist is accepted by either; the load itself then reports it.
    return {mode == QFileDialog::AcceptOpen ? QStringLiteral("OpenDialog1")
                                            : QStringLiteral("SaveDialog1"),
            {},
            {QString::fromUtf8("ﾃﾞｰﾀ(*.dat)"), QString::fromUtf8("ﾃｷｽﾄ(*.txt)")},
            QStringLiteral("dat"),
            QFileDialog::AnyFile};
}

} // namespace

QtDrillDialogs::QtDrillDialogs(QWidget& owner)
    : owner_(owner) {}

std::optional<std::filesystem::path>
QtDrillDialogs::runOpenDialog(const std::filesystem::path& preset) {
    return runDeckFileDialog(owner_, QFileDialog::AcceptOpen,
                             dialogSettings(QFileDialog::AcceptOpen), preset);
}

std::optional<std::filesystem::path>
QtDrillDialogs::runSaveDialog(const std::filesystem::path& preset) {
    return runDeckFileDialog(owner_, QFileDialog::AcceptSave,
                             dialogSettings(QFileDialog::AcceptSave), preset);
}

int QtDrillDialogs::messageBox(const drill::ScreenText& text, std::string_view caption,
                               unsigned type) {
    return MessageBoxA(&owner_, screenString(text),
                       QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                       type);
}

QtDrillDialogs::OutsideChangeAnswer
QtDrillDialogs::askAboutOutsideChange(const std::filesystem::path& file) {
    return ui::askAboutOutsideChange(owner_, file);
}

bool QtDrillDialogs::mayDropOthersChanges() {
    return ui::mayDropOthersChanges(owner_);
}

} // namespace ui
