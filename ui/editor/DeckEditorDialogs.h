#pragma once

#include "deck/EditorDialogs.h"

class QString;
class QWidget;

namespace ui {

// The deck editor's questions as the user sees them: Qt's file dialogs and message boxes, owned
// by the editor window. What the answers mean is left to the editor's session.
class QtDeckEditorDialogs : public deck::EditorDialogs {
public:
    explicit QtDeckEditorDialogs(QWidget& owner);

    std::optional<std::filesystem::path> chooseFileToRead(FileKind kind) override;
    std::optional<std::filesystem::path>
    chooseFileToWrite(FileKind kind, const std::filesystem::path& preset) override;
    UnsavedAnswer askAboutUnsavedEdits(std::string_view deckName) override;
    bool mayOverwriteDroppingNul() override;
    UnencodableAnswer askAboutUnencodable(const std::vector<deck::UnencodableCharacter>& characters,
                                          core::TextEncoding target) override;
    core::OutsideChangeAnswer askAboutOutsideChange(const std::filesystem::path& file) override;
    void showFailure(std::string_view message) override;
    std::optional<ImportTarget> confirmImport(imports::ImportPreview& preview,
                                              std::string_view sourceName) override;

private:
    // A question the user answers by going ahead (the button named) or cancelling.
    bool confirm(const QString& text, const QString& goAheadButton);

    QWidget& owner_;
};

} // namespace ui
