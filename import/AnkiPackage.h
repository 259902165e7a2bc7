#pragma once

#include "NoteTable.h"
#include "ZipArchive.h"

#include <string_view>

namespace imports {

// The notes of an Anki package (.apkg, or .colpkg for a whole collection): a zip holding the
// collection as SQLite, either as it stands ("collection.anki2", or "collection.anki21" beside
// a placeholder "collection.anki2") or compressed with zstd ("collection.anki21b", which the
// "meta" entry's format version asks for). Media files are not read. Raises ImportError for a
// file that is no such package, or one that unpacks too far.
NoteTable readAnkiPackage(std::string_view bytes);
// The same for a package read from an open file, entry by entry.
NoteTable readAnkiPackage(ZipArchive& archive);

// Whether bytes start as a zip file does.
bool looksLikeZip(std::string_view bytes);

} // namespace imports
