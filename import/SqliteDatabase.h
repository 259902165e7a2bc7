#pragma once

#include "ByteBuffer.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace imports {

// A database file handed over by the user (another program's package or collection), opened as
// a private read-only copy in memory: nothing of it reaches the disk, and nothing in the file
// runs. Triggers and views are off, the schema is not trusted to call functions, a table with a
// column computed at each read is refused, and a read that runs too long, builds too large a
// value or takes too much memory stops with an ImportError in Japanese.
class SqliteDatabase {
public:
    // Takes the file's bytes; raises ImportError for bytes that are no SQLite database.
    explicit SqliteDatabase(ByteBuffer bytes);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool hasTable(std::string_view name);
    // The size of the database file: a bound of what its rows hold.
    std::size_t size() const noexcept { return bytes_.size(); }

    // One query of the program's own fixed text, stepped row by row.
    class Query {
    public:
        Query(SqliteDatabase& database, const char* sql);
        ~Query();
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;

        // Moves to the next row; false after the last.
        bool next();
        std::string_view text(int column) const;
        std::int64_t integer(int column) const;

    private:
        SqliteDatabase& database_;
        sqlite3_stmt* statement_ = nullptr;
    };

private:
    // Raises ImportError in Japanese for the code, with SQLite's own words for the cause.
    [[noreturn]] void fail(int code) const;
    void refuseComputedColumns(const std::string& table);

    ByteBuffer bytes_;
    std::chrono::steady_clock::time_point deadline_;
    sqlite3* db_ = nullptr;
};

} // namespace imports
