#include "QtDrillDialogs.h"

#include "ScreenTextDecoding.h"
#include "WinApi.h"
#include "ui/common/DeckFileDialog.h"
#include "ui/common/OutsideChangeQuestion.h"

#include <utility>

namespace ui {
namespace {

enum class Purpose { Open, Save };

std::optional<std::filesystem::path> runFileDialog(QWidget& owner, Purpose purpose,
                                                   const std::filesystem::path& preset) {
    DeckFileDialog dialog(&owner, purpose == Purpose::Open ? QFileDialog::AcceptOpen
                                                           : QFileDialog::AcceptSave);
    dialog.setObjectName(purpose == Purpose::Open ? QStringLiteral("OpenDialog1")
                                                  : QStringLiteral("SaveDialog1"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, purpose == Purpose::Open);
    // A name that does not exist is accepted; the load itself then reports it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    dialog.setNameFilters({QString::fromUtf8("ﾃﾞｰﾀ(*.dat)"), QString::fromUtf8("ﾃｷｽﾄ(*.txt)")});
    dialog.preset(preset);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenFile();
}

} // namespace

QtDrillDialogs::QtDrillDialogs(QWidget& owner)
    : owner_(owner) {}

std::optional<std::filesystem::path>
QtDrillDialogs::runOpenDialog(const std::filesystem::path& preset) {
    return runFileDialog(owner_, Purpose::Open, preset);
}

std::optional<std::filesystem::path>
QtDrillDialogs::runSaveDialog(const std::filesystem::path& preset) {
    return runFileDialog(owner_, Purpose::Save, preset);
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
