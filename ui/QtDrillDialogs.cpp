/*
 * Asks the user for a file to open or to save, and shows message boxes, with one window as the
 * owner of them all. Both file requests end in runFileDialog and differ only in the Purpose they
 * pass. Each request builds a new dialog, so a folder or filter picked in one is not kept here for
 * the next. A cancelled dialog comes back as nullopt.
 */
#include "QtDrillDialogs.h"

#include "ScreenTextDecoding.h"
#include "WinApi.h"

#include <QFile>
#include <QFileDialog>
#include <utility>

namespace ui {
namespace {

enum class Purpose { Open, Save };

std::optional<std::filesystem::path> runFileDialog(QWidget& owner, Purpose purpose,
                                                   const std::filesystem::path& preset) {
    QFileDialog dialog(&owner);
    dialog.setObjectName(purpose == Purpose::Open ? QStringLiteral("OpenDialog1")
                                                  : QStringLiteral("SaveDialog1"));
    // Qt's own dialog, the same on every desktop, so the program behaves alike everywhere.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, purpose == Purpose::Open);
    dialog.setAcceptMode(purpose == Purpose::Open ? QFileDialog::AcceptOpen
                                                  : QFileDialog::AcceptSave);
    // A name that does not exist is accepted; the load itself then reports it.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt adds this to a name without a dot: "drill" becomes "drill.dat", while "drill.txt" stays
    // as typed.
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    dialog.setNameFilters({QString::fromUtf8("ﾃﾞｰﾀ(*.dat)"), QString::fromUtf8("ﾃｷｽﾄ(*.txt)")});
    if (!preset.empty())
        dialog.selectFile(QFile::decodeName(preset.c_str()));

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    // encodeName gives the file system's own bytes, the reverse of decodeName on the preset.
    return std::filesystem::path(QFile::encodeName(chosen.first()).toStdString());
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
    // A string_view need not end in a null byte, so the caption is converted by its length.
    return MessageBoxA(&owner_, screenString(text),
                       QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                       type);
}

} // namespace ui
