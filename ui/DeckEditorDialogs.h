#pragma once

#include <QString>
#include <filesystem>
#include <optional>

class QWidget;

namespace deck {
class ImportPreview;
}

namespace ui {

// What the deck editor asks of the user in the middle of a command. The editor implements it
// with Qt's dialogs (QtDeckEditorDialogs); tests script the answers.
class DeckEditorDialogs {
public:
    virtual ~DeckEditorDialogs() = default;

    enum class FileKind { Deck, Import, Export };
    // A file to read: a deck to open or a text to import. Nothing on cancel.
    virtual std::optional<std::filesystem::path> chooseFileToRead(FileKind kind) = 0;
    // A file to write, preset with a name; the dialog asks before accepting an existing file.
    virtual std::optional<std::filesystem::path>
    chooseFileToWrite(FileKind kind, const std::filesystem::path& preset) = 0;

    enum class UnsavedAnswer { Save, Discard, Cancel };
    // The deck has edits no save has written: save them, throw them away, or stay.
    virtual UnsavedAnswer askAboutUnsavedEdits(const QString& deckName) = 0;
    // A question the user answers by going ahead (the button named) or cancelling.
    virtual bool confirm(const QString& text, const QString& goAheadButton) = 0;
    // Why a command could not do its work.
    virtual void showFailure(const QString& text) = 0;

    enum class ImportTarget { NewDeck, AppendToDeck };
    // Shows what an import would give, row by row; the user imports it into a new deck or
    // appends it to the open one (offered only when appending is possible), or cancels. For a
    // package the user may choose other fields for the columns, which changes the preview.
    virtual std::optional<ImportTarget> confirmImport(deck::ImportPreview& preview,
                                                      const QString& sourceName) = 0;
};

// The dialogs as the user sees them, owned by the editor window.
class QtDeckEditorDialogs : public DeckEditorDialogs {
public:
    explicit QtDeckEditorDialogs(QWidget& owner);

    std::optional<std::filesystem::path> chooseFileToRead(FileKind kind) override;
    std::optional<std::filesystem::path>
    chooseFileToWrite(FileKind kind, const std::filesystem::path& preset) override;
    UnsavedAnswer askAboutUnsavedEdits(const QString& deckName) override;
    bool confirm(const QString& text, const QString& goAheadButton) override;
    void showFailure(const QString& text) override;
    std::optional<ImportTarget> confirmImport(deck::ImportPreview& preview,
                                              const QString& sourceName) override;

private:
    QWidget& owner_;
};

} // namespace ui
