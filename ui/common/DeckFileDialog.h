#pragma once

#include <QFileDialog>
#include <QString>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace ui {

// Qt's own file dialog for a deck, with two repairs. A name in the name field is one name even
// when it holds double quotes, which Qt reads as a list of names. Files whose names are not
// UTF-8, which Qt leaves out of its list, are listed beneath it, read as Shift-JIS with
// replacement characters for bytes that are neither, and are chosen by their real bytes, as is
// a preset name of that kind. Which file to read or write is left to the caller.
class DeckFileDialog : public QFileDialog {
public:
    DeckFileDialog(QWidget* parent, AcceptMode mode);

    // The name the dialog opens with, as a native path; empty for none.
    void preset(const std::filesystem::path& path);
    // The file the user confirmed, as a native path.
    std::optional<std::filesystem::path> chosenFile() const;

    void accept() override;

private:
    QLineEdit& nameField();
    void listFilesNotUtf8();
    void takeListedName(QListWidgetItem* item);
    std::optional<std::filesystem::path> realPathOfName(const QString& shown) const;
    std::filesystem::path literalPath(const QString& typed) const;
    bool confirmReplace(const std::filesystem::path& path);

    QLabel* notUtf8Note_;
    QListWidget* notUtf8List_;
    // Names shown in the name field that stand for other bytes, with the paths they stand for.
    std::vector<std::pair<QString, std::filesystem::path>> realNames_;
    std::optional<std::filesystem::path> chosen_;
};

// What one window's file dialog is: its name (tests find it by that), title, file types, default
// suffix, and which files it accepts.
struct DeckFileDialogSettings {
    QString objectName;
    QString title;
    QStringList filters;
    QString defaultSuffix;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
};

// Runs the deck dialog, preset with a name; the file the user confirmed, or nothing on cancel.
// Both windows choose files through here, so a name with double quotes or one that is not UTF-8
// reaches the same file from either.
std::optional<std::filesystem::path> runDeckFileDialog(QWidget& owner, QFileDialog::AcceptMode mode,
                                                       const DeckFileDialogSettings& settings,
                                                       const std::filesystem::path& preset);

} // namespace ui
