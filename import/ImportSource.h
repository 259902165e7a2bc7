#pragma once

#include "Import.h"

#include <filesystem>

namespace imports {

// The cards of any file the import takes, told apart by its first bytes: an Anki package (a
// zip), a database (an Anki collection or a Mnemosyne database, SQLite), else a text table.
// The options apply to a table, the field choice to notes.
ImportPreview importSource(core::FileBytes source, ImportOptions options = {},
                           FieldChoice fields = {}, LookAside* started = nullptr);

// The same for a file, read whole. A large file's characters are looked at on a second thread
// while it is read, piece by piece as the bytes arrive.
ImportPreview importSource(const std::filesystem::path& path, ImportOptions options = {},
                           FieldChoice fields = {});

} // namespace imports
