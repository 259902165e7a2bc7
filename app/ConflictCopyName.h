#pragma once

#include <optional>
#include <string_view>

namespace app {

// The file-sync tools whose conflict copies of a deck are recognised by name.
enum class SyncTool { Syncthing, Nextcloud, Dropbox, OneDrive };

// Which tool's conflict copy of the deck the name is, by the names the tools give them (NAME
// being the deck's name without its extension, .ext its extension, if any):
//   Syncthing            NAME.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.ext
//   Nextcloud, ownCloud  NAME (conflicted copy [USER ]YYYY-MM-DD HHMMSS).ext
//                        NAME_conflict-YYYYMMDD-HHMMSS.ext
//   Dropbox              NAME (COMPUTER's conflicted copy YYYY-MM-DD[ N]).ext
//   OneDrive             NAME-COMPUTER.ext
// Dates and times must read as such, and OneDrive's suffix as a computer's name (letters,
// digits and hyphens, at most 15, not digits alone), so deck-2.dat is no copy of deck.dat.
// Nothing where the name is no copy of the deck.
std::optional<SyncTool> conflictCopyTool(std::string_view deckName, std::string_view name);

// A OneDrive name says only "this deck and a word": such a copy is offered only where its
// contents show it is the deck (it reads as a deck and shares cards with it).
bool nameAloneTells(SyncTool tool);

} // namespace app
