#include "MnemosyneDatabase.h"

#include "SqliteDatabase.h"

namespace deck {

bool isMnemosyneDatabase(SqliteDatabase& database) {
    return database.hasTable("facts") && database.hasTable("cards");
}

NoteTable readMnemosyneDatabase(SqliteDatabase& database) {
    NoteTable table;
    table.sourceKind = "Mnemosyne のデータベース";
    table.types.push_back({"card", {"question", "answer"}, false});
    SqliteDatabase::Query cards(database, "SELECT question, answer FROM cards ORDER BY _id");
    std::string fields;
    std::int64_t number = 0;
    while (cards.next()) {
        fields.assign(cards.text(0));
        fields += NoteTable::kFieldSeparator;
        fields += cards.text(1);
        table.addNote(0, fields, ++number);
    }
    return table;
}

} // namespace deck
