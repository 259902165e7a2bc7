#include "SqliteDatabase.h"

#include "ImportError.h"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace imports {

namespace {

constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
// No value of a flashcard is anywhere near this; a larger one is hostile or broken.
constexpr int kLargestValue = 256 * 1024 * 1024;
// A read of the largest package allowed takes a few seconds; a query past this is looping on a
// crafted file.
constexpr auto kLongestQuery = std::chrono::seconds(60);
// SQLite asks the progress handler every this many steps of its machine.
constexpr int kStepsBetweenClockReads = 100000;

// Anki's schema names this collation on its tables; the rows are read in rowid order, so a byte
// order is all it is used for here.
int compareBytes(void*, int leftSize, const void* left, int rightSize, const void* right) {
    const int common =
        std::memcmp(left, right, static_cast<std::size_t>(std::min(leftSize, rightSize)));
    return common != 0 ? common : leftSize - rightSize;
}

int stopWhenLate(void* deadline) {
    return std::chrono::steady_clock::now() >
                   *static_cast<std::chrono::steady_clock::time_point*>(deadline)
               ? 1
               : 0;
}

} // namespace

SqliteDatabase::SqliteDatabase(ByteBuffer bytes)
    : bytes_(std::move(bytes)) {
    if (!bytes_.view().starts_with(kSqliteMagic))
        throw ImportError("データベースのファイルではありません");
    // The in-memory file has no write-ahead log beside it; marked as a file of the rollback
    // journal it reads the same.
    if (bytes_.size() > 19) {
        bytes_.data()[18] = 1;
        bytes_.data()[19] = 1;
    }
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        throw ImportError("データベースを開けませんでした");
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kLargestValue);
    sqlite3_create_collation(db_, "unicase", SQLITE_UTF8, nullptr, compareBytes);
    deadline_ = std::chrono::steady_clock::now() + kLongestQuery;
    sqlite3_progress_handler(db_, kStepsBetweenClockReads, stopWhenLate, &deadline_);
    // The bytes stay ours: SQLite reads them in place and never resizes or frees them.
    const int code =
        sqlite3_deserialize(db_, "main", reinterpret_cast<unsigned char*>(bytes_.data()),
                            static_cast<sqlite3_int64>(bytes_.size()),
                            static_cast<sqlite3_int64>(bytes_.size()), SQLITE_DESERIALIZE_READONLY);
    if (code != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        fail(code);
    }
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(db_);
}

bool SqliteDatabase::hasTable(std::string_view name) {
    // A virtual table would run a module's code over the file's own data: it is no table here.
    Query tables(*this, "SELECT name FROM sqlite_schema WHERE type = 'table' AND "
                        "sql NOT LIKE 'CREATE VIRTUAL%'");
    while (tables.next()) {
        if (tables.text(0) == name)
            return true;
    }
    return false;
}

void SqliteDatabase::fail(int code) const {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw ImportError("データベースが壊れているか、データベースではありません");
    case SQLITE_TOOBIG:
        throw ImportError("データベースに大きすぎる値があります");
    case SQLITE_INTERRUPT:
        throw ImportError("データベースの読み取りに時間がかかりすぎるので止めました");
    case SQLITE_NOMEM:
        throw ImportError("データベースを読むにはメモリが足りません");
    default:
        throw ImportError("データベースを読めませんでした（SQLite のエラー " +
                          std::to_string(code) + "）");
    }
}

SqliteDatabase::Query::Query(SqliteDatabase& database, const char* sql)
    : database_(database) {
    const int code = sqlite3_prepare_v2(database.db_, sql, -1, &statement_, nullptr);
    if (code != SQLITE_OK)
        database.fail(code == SQLITE_ERROR ? SQLITE_CORRUPT : code);
}

SqliteDatabase::Query::~Query() {
    sqlite3_finalize(statement_);
}

bool SqliteDatabase::Query::next() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    database_.fail(code == SQLITE_ERROR ? sqlite3_errcode(database_.db_) : code);
}

std::string_view SqliteDatabase::Query::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (data == nullptr)
        return {};
    return {data, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

std::int64_t SqliteDatabase::Query::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

} // namespace imports
