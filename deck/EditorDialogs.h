#pragma once

#include "Document.h"
#include "core/SharedDeck.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace imports {
class ImportPreview;
}

namespace deck {

// What the deck editor asks of the user in the middle of a command. The window answers with
// real dialogs; tests script the answers. Every answer is an enum or a file, never text.
class EditorDialogs {
public:
    virtual ~EditorDialogs() = default;

    enum class FileKind { Deck, Import, Export };
    // A file to read: a deck to open or a table to import. Nothing on cancel.
    virtual std::optional<std::filesystem::path> chooseFileToRead(FileKind kind) = 0;
    // A file to write, preset with a name; the dialog asks before accepting an existing file.
    virtual std::optional<std::filesystem::path>
    chooseFileToWrite(FileKind kind, const std::filesystem::path& preset) = 0;

    enum class UnsavedAnswer { Save, Discard, Cancel };
    // The deck has changes no save has written: save them, throw them away, or stay.
    virtual UnsavedAnswer askAboutUnsavedEdits(std::string_view deckName) = 0;
    // The file held a NUL byte, from which on nothing was read: may a save over it drop that?
    virtual bool mayOverwriteDroppingNul() = 0;
    // What to do about characters target cannot hold (in deck order): save in UTF-8, take the
    // usual substitutes (deck::usualSubstitute; offered only where some exist), go to one of
    // the characters (its place in the list), or cancel the save.
    struct UnencodableAnswer {
        enum class Kind { SaveAsUtf8, Substitute, GoTo, Cancel };
        Kind kind = Kind::Cancel;
        int item = -1;
    };
    virtual UnencodableAnswer
    askAboutUnencodable(const std::vector<UnencodableCharacter>& characters,
                        core::TextEncoding target) = 0;
    // The file was changed outside the program since it was read or last saved.
    virtual core::OutsideChangeAnswer askAboutOutsideChange(const std::filesystem::path& file) = 0;
    // Why a command could not do its work (Japanese, UTF-8).
    virtual void showFailure(std::string_view message) = 0;

    enum class ImportTarget { NewDeck, AppendToDeck };
    // Shows what an import would give, row by row; the user imports it into a new deck or
    // appends it to the open one, or cancels.
    virtual std::optional<ImportTarget> confirmImport(imports::ImportPreview& preview,
                                                      std::string_view sourceName) = 0;
};

} // namespace deck
