#include "DeckEditorDialogs.h"
#include "DeckFileDialog.h"
#include "DeckImportDialog.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ui {
namespace {

struct FileDialogSettings {
    const char* name;
    const char* title;
    QStringList filters;
    const char* suffix;
};

FileDialogSettings settingsFor(DeckEditorDialogs::FileKind kind) {
    const QString all = QString::fromUtf8("すべてのファイル (*)");
    switch (kind) {
    case DeckEditorDialogs::FileKind::Deck:
        return {
            "DeckFileDialog", "デッキ", {QString::fromUtf8("デッキ (*.dat *.txt)"), all}, "dat"};
    case DeckEditorDialogs::FileKind::Import:
        return {"ImportFileDialog",
                "インポート",
                {QString::fromUtf8("取り込めるファイル (*.txt *.tsv *.csv *.apkg *.colpkg *.db)"),
                 QString::fromUtf8("タブ・カンマ区切りテキスト (*.txt *.tsv *.csv)"),
                 QString::fromUtf8("Anki のパッケージ (*.apkg *.colpkg)"),
                 QString::fromUtf8("Mnemosyne のデータベース (*.db)"), all},
                ""};
    case DeckEditorDialogs::FileKind::Export:
        return {"ExportFileDialog",
                "エクスポート",
                {QString::fromUtf8("タブ区切りテキスト (*.txt *.tsv)"), all},
                "txt"};
    }
    return {"", "", {all}, ""};
}

enum class Purpose { Read, Write };

std::optional<std::filesystem::path> runFileDialog(QWidget& owner, DeckEditorDialogs::FileKind kind,
                                                   Purpose purpose,
                                                   const std::filesystem::path& preset = {}) {
    const FileDialogSettings settings = settingsFor(kind);
    // The main window's deck dialog, so a name with double quotes or one that is not UTF-8
    // reaches the same file from both windows.
    DeckFileDialog dialog(&owner, purpose == Purpose::Read ? QFileDialog::AcceptOpen
                                                           : QFileDialog::AcceptSave);
    dialog.setWindowTitle(QString::fromUtf8(settings.title));
    dialog.setObjectName(QString::fromLatin1(settings.name));
    dialog.setFileMode(purpose == Purpose::Read ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(settings.filters);
    dialog.setDefaultSuffix(QString::fromLatin1(settings.suffix));
    dialog.preset(preset);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenFile();
}

} // namespace

QtDeckEditorDialogs::QtDeckEditorDialogs(QWidget& owner)
    : owner_(owner) {}

std::optional<std::filesystem::path> QtDeckEditorDialogs::chooseFileToRead(FileKind kind) {
    return runFileDialog(owner_, kind, Purpose::Read);
}

std::optional<std::filesystem::path>
QtDeckEditorDialogs::chooseFileToWrite(FileKind kind, const std::filesystem::path& preset) {
    return runFileDialog(owner_, kind, Purpose::Write, preset);
}

DeckEditorDialogs::UnsavedAnswer
QtDeckEditorDialogs::askAboutUnsavedEdits(const QString& deckName) {
    QMessageBox box(
        QMessageBox::Warning, QString::fromUtf8("デッキ編集"),
        QString::fromUtf8("「%1」の変更は保存されていません。保存しますか？").arg(deckName),
        QMessageBox::NoButton, &owner_);
    box.setTextFormat(Qt::PlainText);
    QPushButton* save = box.addButton(QString::fromUtf8("保存"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QString::fromUtf8("保存しない"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QString::fromUtf8("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return UnsavedAnswer::Save;
    if (box.clickedButton() == discard)
        return UnsavedAnswer::Discard;
    return UnsavedAnswer::Cancel;
}

bool QtDeckEditorDialogs::confirm(const QString& text, const QString& goAheadButton) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8("デッキ編集"), text,
                    QMessageBox::NoButton, &owner_);
    box.setTextFormat(Qt::PlainText);
    QPushButton* goAhead = box.addButton(goAheadButton, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QString::fromUtf8("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == goAhead;
}

void QtDeckEditorDialogs::showFailure(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8("デッキ編集"), text,
                    QMessageBox::NoButton, &owner_);
    box.setTextFormat(Qt::PlainText);
    box.addButton(QString::fromUtf8("OK"), QMessageBox::AcceptRole);
    box.exec();
}

std::optional<DeckEditorDialogs::ImportTarget>
QtDeckEditorDialogs::confirmImport(deck::ImportPreview& preview, const QString& sourceName) {
    DeckImportDialog dialog(preview, sourceName, &owner_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.target();
}

} // namespace ui
