#pragma once

#include "NoteTable.h"

namespace imports {

class SqliteDatabase;

// Whether the database holds a Mnemosyne 2 collection (tables "facts" and "cards").
bool isMnemosyneDatabase(SqliteDatabase& database);

// Each card of a Mnemosyne database as a note of two fields, its question and its answer as the
// database stores them for display: a fact of a two-way or vocabulary type gives one card each
// way.
NoteTable readMnemosyneDatabase(SqliteDatabase& database);

} // namespace imports
