#include "DeckEditorDialogs.h"
#include "DeckImportDialog.h"
#include "UnencodableDialog.h"
#include "deck/Substitute.h"
#include "ui/common/ChoiceBox.h"
#include "ui/common/DeckFileDialog.h"
#include "ui/common/OutsideChangeQuestion.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ui {
namespace {

// Characters the target cannot hold listed in the save's question: enough to see the matter
// and go to each, few enough for a deck full of them.
constexpr std::size_t kUnencodableListed = 100;

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString unencodableQuestion(std::size_t count, core::TextEncoding target) {
    QString text = QString::fromUtf8("次の文字は %1 で保存できません（選ぶとそのセルへ移ります）。")
                       .arg(fromUtf8(deck::encodingName(target)));
    if (count > kUnencodableListed)
        text += QString::fromUtf8("ほか %1 文字あります。").arg(count - kUnencodableListed);
    text += QString::fromUtf8("\nUTF-8 で保存すれば、すべての文字をそのまま保存できます。"
                              "キャンセルすると何も書き込みません。");
    return text;
}

// Each character with its place and code point, and the usual substitute where there is one.
QStringList unencodableItems(const std::vector<deck::UnencodableCharacter>& characters,
                             core::TextEncoding target, bool& anySubstitute) {
    QStringList items;
    anySubstitute = false;
    for (std::size_t i = 0; i < characters.size() && i < kUnencodableListed; ++i) {
        const auto& character = characters[i];
        const QString where = character.cell
                                  ? QString::fromUtf8("%1 枚目の%2")
                                        .arg(character.cell->row + 1)
                                        .arg(fromUtf8(deck::columnName(character.cell->column)))
                                  : QString::fromUtf8("タイトル");
        QString item = QString::fromUtf8("%1: 「%2」 %3")
                           .arg(where, fromUtf8(character.character),
                                fromUtf8(deck::codePointText(character.character)));
        if (const auto substitute = deck::usualSubstitute(character.character, target)) {
            item += QString::fromUtf8(" → 「%1」").arg(fromUtf8(*substitute));
            anySubstitute = true;
        }
        items << item;
    }
    return items;
}

DeckFileDialogSettings settingsFor(deck::EditorDialogs::FileKind kind) {
    const QString all = QString::fromUtf8("すべてのファイル (*)");
    switch (kind) {
    case deck::EditorDialogs::FileKind::Deck:
        return {QStringLiteral("DeckFileDialog"),
                QString::fromUtf8("デッキ"),
                {QString::fromUtf8("デッキ (*.dat *.txt)"), all},
                QStringLiteral("dat")};
    case deck::EditorDialogs::FileKind::Import:
        return {QStringLiteral("ImportFileDialog"),
                QString::fromUtf8("インポート"),
                {QString::fromUtf8("取り込めるファイル (*.txt *.tsv *.csv *.apkg *.colpkg *.db)"),
                 QString::fromUtf8("タブ・カンマ区切りテキスト (*.txt *.tsv *.csv)"),
                 QString::fromUtf8("Anki のパッケージ (*.apkg *.colpkg)"),
                 QString::fromUtf8("Mnemosyne のデータベース (*.db)"), all},
                {}};
    case deck::EditorDialogs::FileKind::Export:
        return {QStringLiteral("ExportFileDialog"),
                QString::fromUtf8("エクスポート"),
                {QString::fromUtf8("タブ区切りテキスト (*.txt *.tsv)"), all},
                QStringLiteral("txt")};
    }
    return {{}, {}, {all}, {}};
}

} // namespace

QtDeckEditorDialogs::QtDeckEditorDialogs(QWidget& owner)
    : owner_(owner) {}

std::optional<std::filesystem::path> QtDeckEditorDialogs::chooseFileToRead(FileKind kind) {
    DeckFileDialogSettings settings = settingsFor(kind);
    settings.fileMode = QFileDialog::ExistingFile;
    return runDeckFileDialog(owner_, QFileDialog::AcceptOpen, settings, {});
}

std::optional<std::filesystem::path>
QtDeckEditorDialogs::chooseFileToWrite(FileKind kind, const std::filesystem::path& preset) {
    return runDeckFileDialog(owner_, QFileDialog::AcceptSave, settingsFor(kind), preset);
}

deck::EditorDialogs::UnsavedAnswer
QtDeckEditorDialogs::askAboutUnsavedEdits(std::string_view deckName) {
    const int answer =
        askWithChoices(owner_, QMessageBox::Warning, QString::fromUtf8("デッキ編集"),
                       QString::fromUtf8("「%1」の変更は保存されていません。保存しますか？")
                           .arg(fromUtf8(deckName)),
                       {{QString::fromUtf8("保存"), QMessageBox::AcceptRole},
                        {QString::fromUtf8("保存しない"), QMessageBox::DestructiveRole},
                        {QString::fromUtf8("キャンセル"), QMessageBox::RejectRole}},
                       0, 2);
    static constexpr UnsavedAnswer kAnswers[] = {UnsavedAnswer::Save, UnsavedAnswer::Discard,
                                                 UnsavedAnswer::Cancel};
    return kAnswers[answer];
}

bool QtDeckEditorDialogs::confirm(const QString& text, const QString& goAheadButton) {
    return askWithChoices(owner_, QMessageBox::Question, QString::fromUtf8("デッキ編集"), text,
                          {{goAheadButton, QMessageBox::AcceptRole},
                           {QString::fromUtf8("キャンセル"), QMessageBox::RejectRole}},
                          1, 1) == 0;
}

bool QtDeckEditorDialogs::mayOverwriteDroppingNul() {
    return confirm(QString::fromUtf8("このファイルには NUL バイトがあり、そこから後はデッキに"
                                     "読み込まれていません。上書きして保存すると、その部分は"
                                     "消えます。上書きしますか？"),
                   QString::fromUtf8("上書き保存"));
}

core::OutsideChangeAnswer
QtDeckEditorDialogs::askAboutOutsideChange(const std::filesystem::path& file) {
    return ui::askAboutOutsideChange(owner_, file);
}

void QtDeckEditorDialogs::showFailure(std::string_view message) {
    askWithChoices(owner_, QMessageBox::Critical, QString::fromUtf8("デッキ編集"),
                   fromUtf8(message), {{QString::fromUtf8("OK"), QMessageBox::AcceptRole}}, 0, 0);
}

deck::EditorDialogs::UnencodableAnswer
QtDeckEditorDialogs::askAboutUnencodable(const std::vector<deck::UnencodableCharacter>& characters,
                                         core::TextEncoding target) {
    bool substitutesOffered = false;
    const QStringList items = unencodableItems(characters, target, substitutesOffered);
    UnencodableDialog dialog(unencodableQuestion(characters.size(), target), items,
                             substitutesOffered, &owner_);
    dialog.exec();
    return dialog.answer();
}

std::optional<deck::EditorDialogs::ImportTarget>
QtDeckEditorDialogs::confirmImport(imports::ImportPreview& preview, std::string_view sourceName) {
    DeckImportDialog dialog(preview, fromUtf8(sourceName), &owner_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.target();
}

} // namespace ui
