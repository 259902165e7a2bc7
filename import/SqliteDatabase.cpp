#include "SqliteDatabase.h"

#include "ImportError.h"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace imports {

namespace {

constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
// No value of a flashcard is anywhere near this (a note's fields, a collection's JSON of note
// types); a larger one is hostile or broken.
constexpr int kLargestValue = 64 * 1024 * 1024;
// A read of a collection of 100,000 notes takes a tenth of a second; one past this is looping on
// a crafted file, or computing values the file does not hold.
constexpr auto kLongestRead = std::chrono::seconds(5);
constexpr int kLongestReadSeconds = 5;
// SQLite asks the progress handler every this many steps of its machine. One step may build a
// value as large as kLargestValue, so the clock is read often: a thousand steps of an ordinary
// query take some microseconds.
constexpr int kStepsBetweenClockReads = 1000;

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
    sqlite3_limit(db_, SQLITE_LIMIT_SQL_LENGTH, 1 << 20);
    sqlite3_limit(db_, SQLITE_LIMIT_EXPR_DEPTH, 100);
    sqlite3_limit(db_, SQLITE_LIMIT_COLUMN, 2000);
    // A sort (of a notes table without an index on its id) is held in memory, where it takes
    // no more than the database, read whole and at most 1 GB, holds; in a temporary file it
    // spilled gigabytes to /var/tmp. A bound on SQLite's heap would be surer, but its accounting
    // slowed every read of a package by a tenth.
    sqlite3_exec(db_, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    sqlite3_create_collation(db_, "unicase", SQLITE_UTF8, nullptr, compareBytes);
    deadline_ = std::chrono::steady_clock::now() + kLongestRead;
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
        if (tables.text(0) == name) {
            refuseComputedColumns(std::string(name));
            return true;
        }
    }
    return false;
}

// A generated column computes its value at each read, from an expression the file chose: one of
// 200 MB a row kept a read busy for minutes. No flashcard program writes one, nor a hidden one.
void SqliteDatabase::refuseComputedColumns(const std::string& table) {
    sqlite3_stmt* columns = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, hidden FROM pragma_table_xinfo(?1)", -1, &columns,
                           nullptr) != SQLITE_OK)
        fail(sqlite3_errcode(db_));
    sqlite3_bind_text(columns, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    std::string computed;
    int code = SQLITE_ROW;
    while (computed.empty() && (code = sqlite3_step(columns)) == SQLITE_ROW) {
        if (sqlite3_column_int(columns, 1) != 0)
            computed = reinterpret_cast<const char*>(sqlite3_column_text(columns, 0));
    }
    sqlite3_finalize(columns);
    if (!computed.empty())
        throw ImportError("データベースの表「" + table + "」の列「" + computed +
                          "」は、ファイルにない値を読むたびに計算する列（生成列か隠れた列）です。"
                          "フラッシュカードのプログラムが書くデータベースにはないので読みません");
    if (code != SQLITE_DONE && code != SQLITE_ROW)
        fail(code);
}

void SqliteDatabase::fail(int code) const {
    const std::string detail = db_ != nullptr ? sqlite3_errmsg(db_) : "";
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw ImportError("データベースが壊れているか、データベースではありません");
    case SQLITE_TOOBIG:
        throw ImportError("データベースに大きすぎる値があります（" +
                          std::to_string(kLargestValue >> 20) + " MB を超える値は読みません）");
    case SQLITE_INTERRUPT:
        throw ImportError("データベースの読み取りが " + std::to_string(kLongestReadSeconds) +
                          " 秒で終わらないので止めました（壊れているか、読み取りに時間が"
                          "かかるように作られたデータベースです）");
    case SQLITE_NOMEM:
        throw ImportError("データベースを読むにはメモリが足りません");
    default:
        break;
    }
    if (detail.find("JSON") != std::string::npos)
        throw ImportError("データベースの中の JSON（ノートの種類かデッキの一覧）が壊れています（" +
                          detail + "）");
    if (detail.starts_with("no such column") || detail.starts_with("no such table"))
        throw ImportError("データベースに、あるはずの表か列がありません（" + detail +
                          "）。この形のデータベースは読めません");
    throw ImportError("データベースを読めませんでした（SQLite のエラー " + std::to_string(code) +
                      (detail.empty() ? std::string() : ": " + detail) + "）");
}

SqliteDatabase::Query::Query(SqliteDatabase& database, const char* sql)
    : database_(database) {
    const int code = sqlite3_prepare_v2(database.db_, sql, -1, &statement_, nullptr);
    if (code != SQLITE_OK)
        database.fail(code);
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
