#include "DeckFolder.h"

#include <string>
#include <system_error>

namespace review {

namespace {

bool mayBeADeck(const std::string& name) {
    if (name.size() < 4)
        return false;
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return ending == ".dat" || ending == ".txt";
}

} // namespace

DeckFolder deckFolderOf(const std::filesystem::path& deck) {
    if (deck.empty() || !deck.has_filename())
        return DeckFolder::Shared;
    const std::filesystem::path folder = deck.has_parent_path() ? deck.parent_path() : ".";
    const std::filesystem::path self = deck.filename();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path name = entries->path().filename();
        if (name == self || !mayBeADeck(name.string()))
            continue;
        const std::filesystem::file_status status = entries->symlink_status(error);
        // One that vanished since the listing counts too: the answer must not depend on a race.
        if (error || std::filesystem::is_regular_file(status) ||
            std::filesystem::is_symlink(status))
            return DeckFolder::Shared;
    }
    return error ? DeckFolder::Shared : DeckFolder::DeckAlone;
}

} // namespace review
