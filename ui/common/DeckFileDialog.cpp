#include "DeckFileDialog.h"

#include "core/NamesNotUtf8.h"
#include "core/TextCodec.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpression>
#include <fnmatch.h>
#include <system_error>

namespace ui {
namespace {

// More than anyone scrolls through; a folder of millions of such names still opens at once.
constexpr std::size_t kMostNamesListed = 1000;
constexpr int kPathRole = Qt::UserRole;

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString shownPath(const std::filesystem::path& path) {
    return QFile::decodeName(path.c_str());
}

// A name that is not UTF-8 is most likely Shift-JIS; bytes that are neither show as U+FFFD.
QString shownName(const std::string& name) {
    return QString::fromStdString(core::decodeToUtf8(name, core::TextEncoding::ShiftJis));
}

// The patterns of a filter such as "ﾃﾞｰﾀ(*.dat)", matched against the names' own bytes.
bool matchesFilter(const QString& filter, const std::string& name) {
    static const QRegularExpression patternList(QStringLiteral("\\(([^()]*)\\)$"));
    const QRegularExpressionMatch match = patternList.match(filter);
    if (!match.hasMatch())
        return true;
    for (const QString& pattern : match.captured(1).split(u' ', Qt::SkipEmptyParts)) {
        if (::fnmatch(QFile::encodeName(pattern).constData(), name.c_str(), FNM_PERIOD) == 0)
            return true;
    }
    return false;
}

} // namespace

DeckFileDialog::DeckFileDialog(QWidget* parent, AcceptMode mode)
    : QFileDialog(parent)
    , notUtf8Note_(new QLabel(this))
    , notUtf8List_(new QListWidget(this)) {
    // Qt's own dialog, the same on every desktop, so the program behaves alike everywhere.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(mode);

    notUtf8Note_->setObjectName(QStringLiteral("namesNotUtf8Note"));
    notUtf8Note_->setWordWrap(true);
    notUtf8Note_->setText(QString::fromUtf8(
        "次のファイルは名前が UTF-8 でないため上の一覧に出ません。ここから選べます。"
        "名前を UTF-8 に付け直すと上の一覧にも出ます。"));
    notUtf8List_->setObjectName(QStringLiteral("namesNotUtf8"));
    notUtf8List_->setMaximumHeight(notUtf8List_->fontMetrics().height() * 5);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->addWidget(notUtf8Note_, grid->rowCount(), 0, 1, -1);
        grid->addWidget(notUtf8List_, grid->rowCount(), 0, 1, -1);
    }
    notUtf8Note_->hide();
    notUtf8List_->hide();

    // The dialog's folder model tells of every change of folder, also one made by a typed path
    // or by setDirectory, which the dialog's own directoryEntered leaves out.
    const auto folderChanged = [this] {
        realNames_.clear();
        listFilesNotUtf8();
    };
    if (auto* folders = findChild<QFileSystemModel*>())
        connect(folders, &QFileSystemModel::rootPathChanged, this, folderChanged);
    else
        connect(this, &QFileDialog::directoryEntered, this, folderChanged);
    connect(this, &QFileDialog::filterSelected, this, [this] { listFilesNotUtf8(); });
    connect(notUtf8List_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { takeListedName(item); });
    connect(notUtf8List_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        takeListedName(item);
        accept();
    });
}

QLineEdit& DeckFileDialog::nameField() {
    return *findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

void DeckFileDialog::preset(const std::filesystem::path& path) {
    if (!path.empty() && core::isValidUtf8(path.filename().native())) {
        selectFile(shownPath(path));
        // For a name with double quotes the dialog has selected the file that its list reading
        // of the name found, which is not the file named.
        if (path.filename().native().find('"') != std::string::npos) {
            for (const char* view : {"listView", "treeView"}) {
                if (auto* files = findChild<QAbstractItemView*>(QString::fromLatin1(view)))
                    files->clearSelection();
            }
        }
    } else if (!path.empty()) {
        // Qt would show the name with replacement characters and then look for a file of that
        // name; here the name stands for the real bytes.
        setDirectory(shownPath(path.parent_path()));
        nameField().setText(shownName(path.filename().native()));
        realNames_.emplace_back(nameField().text(), path);
    }
    listFilesNotUtf8();
}

void DeckFileDialog::listFilesNotUtf8() {
    notUtf8List_->clear();
    const std::filesystem::path folder = nativePath(directory().absolutePath());
    for (const std::string& name : core::fileNamesNotUtf8(folder, kMostNamesListed)) {
        if (!matchesFilter(selectedNameFilter(), name))
            continue;
        auto* item = new QListWidgetItem(shownName(name), notUtf8List_);
        item->setData(kPathRole, QByteArray::fromStdString((folder / name).native()));
    }
    const bool any = notUtf8List_->count() > 0;
    notUtf8Note_->setVisible(any);
    notUtf8List_->setVisible(any);
}

void DeckFileDialog::takeListedName(QListWidgetItem* item) {
    const std::filesystem::path path(item->data(kPathRole).toByteArray().toStdString());
    nameField().setText(item->text());
    realNames_.emplace_back(item->text(), path);
}

std::optional<std::filesystem::path> DeckFileDialog::realPathOfName(const QString& shown) const {
    // The latest name taken wins, should two names show alike.
    for (auto known = realNames_.rbegin(); known != realNames_.rend(); ++known) {
        if (known->first == shown)
            return known->second;
    }
    return std::nullopt;
}

std::filesystem::path DeckFileDialog::literalPath(const QString& typed) const {
    QString path = QFileInfo(typed).isAbsolute() ? typed : directory().absoluteFilePath(typed);
    // The default suffix is added as Qt adds it to a name without a dot.
    if (!QFileInfo(path).isDir() && !QFileInfo(path).fileName().contains(u'.') &&
        !defaultSuffix().isEmpty())
        path += u'.' + defaultSuffix();
    return nativePath(path);
}

bool DeckFileDialog::confirmReplace(const std::filesystem::path& path) {
    std::error_code error;
    if (acceptMode() != AcceptSave || testOption(DontConfirmOverwrite) ||
        !std::filesystem::exists(path, error))
        return true;
    // The same question in the same words as the dialog's own.
    const QString question =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(shownName(path.filename().native()));
    return QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

void DeckFileDialog::accept() {
    const QString typed = nameField().text();
    std::optional<std::filesystem::path> path = realPathOfName(typed);
    if (!path && typed.contains(u'"'))
        path = literalPath(typed);
    if (!path) {
        // Every other name goes Qt's own way.
        QFileDialog::accept();
        if (result() == Accepted && !selectedFiles().isEmpty())
            chosen_ = nativePath(selectedFiles().first());
        return;
    }
    std::error_code error;
    if (std::filesystem::is_directory(*path, error)) {
        setDirectory(shownPath(*path));
        nameField().clear();
        return;
    }
    if (!confirmReplace(*path))
        return;
    chosen_ = *path;
    QDialog::accept();
}

std::optional<std::filesystem::path> DeckFileDialog::chosenFile() const {
    return chosen_;
}

std::optional<std::filesystem::path> runDeckFileDialog(QWidget& owner, QFileDialog::AcceptMode mode,
                                                       const DeckFileDialogSettings& settings,
                                                       const std::filesystem::path& preset) {
    DeckFileDialog dialog(&owner, mode);
    dialog.setObjectName(settings.objectName);
    if (!settings.title.isEmpty())
        dialog.setWindowTitle(settings.title);
    // An open dialog asks nothing about a file it accepts; a save dialog asks before replacing.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, mode == QFileDialog::AcceptOpen);
    dialog.setFileMode(settings.fileMode);
    dialog.setNameFilters(settings.filters);
    dialog.setDefaultSuffix(settings.defaultSuffix);
    dialog.preset(preset);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenFile();
}

} // namespace ui
