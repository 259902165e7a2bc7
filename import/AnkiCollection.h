#pragma once

#include "NoteTable.h"

namespace imports {

class SqliteDatabase;

// Whether the database holds an Anki collection (tables "col" and "notes").
bool isAnkiCollection(SqliteDatabase& database);

// The notes of an Anki collection, in the order they were made, with their note types: the
// older schema keeps the types as JSON in col.models, the current one in tables of their own.
NoteTable readAnkiCollection(SqliteDatabase& database, std::string sourceKind);

} // namespace imports
