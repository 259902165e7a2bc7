#include "AnkiCollection.h"

#include "ProtobufFields.h"
#include "SqliteDatabase.h"

#include <charconv>
#include <unordered_map>

namespace imports {

namespace {

// NotetypeConfig.kind: 0 normal, 1 cloze.
constexpr std::uint32_t kNotetypeKindField = 1;
constexpr std::uint64_t kClozeKind = 1;
// In col.models, a model's "type": 0 standard, 1 cloze.
constexpr std::int64_t kClozeModelType = 1;

using TypeIndex = std::unordered_map<std::int64_t, std::int32_t>;

std::int64_t idOf(std::string_view key) {
    std::int64_t id = 0;
    std::from_chars(key.data(), key.data() + key.size(), id);
    return id;
}

NoteType& typeFor(NoteTable& table, TypeIndex& index, std::int64_t id) {
    const auto found = index.find(id);
    if (found != index.end())
        return table.type(found->second);
    const std::int32_t added = table.addType({});
    index.emplace(id, added);
    return table.type(added);
}

// Schema 11: col.models is a JSON object of models by id, each with "name", "type" and "flds".
void readModels(SqliteDatabase& database, NoteTable& table, TypeIndex& index) {
    SqliteDatabase::Query models(
        database, "SELECT m.key, json_extract(m.value, '$.name'), json_extract(m.value, '$.type'), "
                  "json_extract(f.value, '$.name') "
                  "FROM col, json_each(col.models) AS m, json_each(m.value, '$.flds') AS f "
                  "ORDER BY m.id, f.id");
    while (models.next()) {
        NoteType& type = typeFor(table, index, idOf(models.text(0)));
        type.name = models.text(1);
        type.cloze = models.integer(2) == kClozeModelType;
        type.fieldNames.emplace_back(models.text(3));
    }
}

// Schema 18: note types and their fields have tables of their own; a type's kind is in its
// protocol buffer config.
void readNotetypes(SqliteDatabase& database, NoteTable& table, TypeIndex& index) {
    SqliteDatabase::Query types(database, "SELECT id, name, config FROM notetypes");
    while (types.next()) {
        NoteType& type = typeFor(table, index, types.integer(0));
        type.name = types.text(1);
        type.cloze = varintField(types.text(2), kNotetypeKindField) == kClozeKind;
    }
    if (!database.hasTable("fields"))
        return;
    SqliteDatabase::Query fields(database, "SELECT ntid, name FROM fields ORDER BY ntid, ord");
    while (fields.next()) {
        const auto type = index.find(fields.integer(0));
        if (type != index.end())
            table.type(type->second).fieldNames.emplace_back(fields.text(1));
    }
}

// The deck that holds most of the cards names the new deck, unless that is the catch-all deck
// every collection has (id 1), whose name says nothing of the cards. The older layout keeps its
// decks as one JSON object in col.decks, the newer one in a table.
void readDeckName(SqliteDatabase& database, NoteTable& table) {
    if (!database.hasTable("cards"))
        return;
    const char* sql =
        database.hasTable("decks")
            ? "SELECT name FROM decks WHERE id != 1 AND id = "
              "(SELECT did FROM cards GROUP BY did ORDER BY count(*) DESC, did LIMIT 1)"
            : "SELECT json_extract(d.value, '$.name') FROM col, json_each(col.decks) AS d "
              "WHERE d.key != '1' AND CAST(d.key AS INTEGER) = "
              "(SELECT did FROM cards GROUP BY did ORDER BY count(*) DESC, did LIMIT 1)";
    SqliteDatabase::Query name(database, sql);
    if (name.next())
        table.setDeckName(name.text(0));
}

} // namespace

bool isAnkiCollection(SqliteDatabase& database) {
    return database.hasTable("col") && database.hasTable("notes");
}

NoteTable readAnkiCollection(SqliteDatabase& database, std::string sourceKind) {
    NoteTable table(std::move(sourceKind));
    TypeIndex index;
    if (database.hasTable("notetypes"))
        readNotetypes(database, table, index);
    else
        readModels(database, table, index);
    readDeckName(database, table);
    table.reserve(database.size());
    SqliteDatabase::Query notes(database, "SELECT mid, flds FROM notes ORDER BY id");
    while (notes.next()) {
        const auto type = index.find(notes.integer(0));
        table.addNote(type == index.end() ? NoteTable::kUnknownType : type->second, notes.text(1));
    }
    return table;
}

} // namespace imports
