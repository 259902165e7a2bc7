#include "MnemosyneDatabase.h"

#include "SqliteDatabase.h"

namespace imports {

bool isMnemosyneDatabase(SqliteDatabase& database) {
    return database.hasTable("facts") && database.hasTable("cards");
}

NoteTable readMnemosyneDatabase(SqliteDatabase& database) {
    NoteTable table("Mnemosyne のデータベース");
    table.reserve(database.size());
    table.addType({"card", {"question", "answer"}, false});
    SqliteDatabase::Query cards(database, "SELECT question, answer FROM cards ORDER BY _id");
    std::string fields;
    while (cards.next()) {
        fields.assign(cards.text(0));
        fields += NoteTable::kFieldSeparator;
        fields += cards.text(1);
        table.addNote(0, fields);
    }
    return table;
}

} // namespace imports
