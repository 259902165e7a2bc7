#pragma once

#include "Import.h"

namespace deck {

// The cards of any file the import takes, told apart by its first bytes: an Anki package (a
// zip), a database (an Anki collection or a Mnemosyne database, SQLite), else a text table.
// The options apply to a table, the field choice to notes.
ImportPreview importSource(core::FileBytes source, ImportOptions options = {},
                           FieldChoice fields = {});

} // namespace deck
