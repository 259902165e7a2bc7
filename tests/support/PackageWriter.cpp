#include "PackageWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <minizip/zip.h>
#include <sqlite3.h>
#include <stdexcept>
#include <unistd.h>
#include <zstd.h>

namespace package_writer {

namespace {

void run(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error("SQL: " + text);
    }
}

int compareBytes(void*, int leftSize, const void* left, int rightSize, const void* right) {
    const int common =
        std::memcmp(left, right, static_cast<std::size_t>(std::min(leftSize, rightSize)));
    return common != 0 ? common : leftSize - rightSize;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char byte : text) {
        if (byte == '"' || byte == '\\')
            out += '\\';
        out += byte;
    }
    return out + '"';
}

std::string modelsJson(const std::vector<NoteType>& types) {
    std::string json = "{";
    for (const NoteType& type : types) {
        if (json.size() > 1)
            json += ',';
        json += '"' + std::to_string(type.id) + "\":{\"id\":" + std::to_string(type.id) +
                ",\"name\":" + jsonString(type.name) + ",\"type\":" + (type.cloze ? "1" : "0") +
                ",\"flds\":[";
        for (std::size_t field = 0; field < type.fields.size(); ++field)
            json += std::string(field ? "," : "") + "{\"name\":" + jsonString(type.fields[field]) +
                    ",\"ord\":" + std::to_string(field) + "}";
        json += "]}";
    }
    return json + "}";
}

// The note type's config message: field 1 (kind) as a varint when cloze, which is all a reader
// needs of it.
std::string notetypeConfig(bool cloze) {
    return cloze ? std::string("\x08\x01", 2) : std::string();
}

void bindText(sqlite3_stmt* statement, int column, const std::string& text) {
    sqlite3_bind_text(statement, column, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

std::string serialized(sqlite3* db) {
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    std::string out(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    sqlite3_free(bytes);
    sqlite3_close(db);
    return out;
}

void step(sqlite3_stmt* statement) {
    if (sqlite3_step(statement) != SQLITE_DONE)
        throw std::runtime_error("SQL insert failed");
    sqlite3_reset(statement);
}

} // namespace

std::string collection(Schema schema, const std::vector<NoteType>& types,
                       const std::vector<Note>& notes) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_create_collation(db, "unicase", SQLITE_UTF8, nullptr, compareBytes);
    run(db, "CREATE TABLE col (id integer primary key, crt integer not null, mod integer not "
            "null, scm integer not null, ver integer not null, dty integer not null, usn integer "
            "not null, ls integer not null, conf text not null, models text not null, decks text "
            "not null, dconf text not null, tags text not null);"
            "CREATE TABLE notes (id integer primary key, guid text not null, mid integer not "
            "null, mod integer not null, usn integer not null, tags text not null, flds text not "
            "null, sfld integer not null, csum integer not null, flags integer not null, data "
            "text not null);"
            "CREATE TABLE cards (id integer primary key, nid integer not null, did integer not "
            "null, ord integer not null, mod integer not null, usn integer not null, type integer "
            "not null, queue integer not null, due integer not null, ivl integer not null, factor "
            "integer not null, reps integer not null, lapses integer not null, left integer not "
            "null, odue integer not null, odid integer not null, flags integer not null, data "
            "text not null);");
    const bool tables = schema == Schema::Tables;
    sqlite3_stmt* col = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO col VALUES (1, 0, 0, 0, ?, 0, 0, 0, '{}', ?, ?, '{}', '{}')",
                       -1, &col, nullptr);
    sqlite3_bind_int(col, 1, tables ? 18 : 11);
    bindText(col, 2, tables ? std::string() : modelsJson(types));
    bindText(col, 3,
             tables ? std::string("{}")
                    : "{\"1\": {\"name\": \"Default\"}, \"" + std::to_string(kDeckId) +
                          "\": {\"name\": \"" + std::string(kDeckName) + "\"}}");
    step(col);
    sqlite3_finalize(col);
    if (tables) {
        run(db, "CREATE TABLE notetypes (id integer not null primary key, name text not null "
                "collate unicase, mtime_secs integer not null, usn integer not null, config blob "
                "not null);"
                "CREATE TABLE fields (ntid integer not null, ord integer not null, name text not "
                "null collate unicase, config blob not null, primary key (ntid, ord)) without "
                "rowid;"
                "CREATE UNIQUE INDEX idx_fields_name_ntid ON fields (name, ntid);");
        sqlite3_stmt* type = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO notetypes VALUES (?, ?, 0, 0, ?)", -1, &type, nullptr);
        sqlite3_stmt* field = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO fields VALUES (?, ?, ?, x'')", -1, &field, nullptr);
        for (const NoteType& each : types) {
            sqlite3_bind_int64(type, 1, each.id);
            bindText(type, 2, each.name);
            const std::string config = notetypeConfig(each.cloze);
            sqlite3_bind_blob(type, 3, config.data(), static_cast<int>(config.size()),
                              SQLITE_TRANSIENT);
            step(type);
            for (std::size_t ord = 0; ord < each.fields.size(); ++ord) {
                sqlite3_bind_int64(field, 1, each.id);
                sqlite3_bind_int64(field, 2, static_cast<sqlite3_int64>(ord));
                bindText(field, 3, each.fields[ord]);
                step(field);
            }
        }
        sqlite3_finalize(type);
        sqlite3_finalize(field);
        // Nested deck names are stored with the unit separator between their parts.
        std::string nested(kDeckName);
        nested.replace(nested.find("::"), 2, "\x1f");
        run(db, "CREATE TABLE decks (id integer primary key not null, name text not null, "
                "mtime_secs integer not null, usn integer not null, common blob not null, kind "
                "blob not null);"
                "INSERT INTO decks VALUES (1, 'Default', 0, 0, x'', x'');");
        sqlite3_stmt* deck = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO decks VALUES (?, ?, 0, 0, x'', x'')", -1, &deck,
                           nullptr);
        sqlite3_bind_int64(deck, 1, kDeckId);
        bindText(deck, 2, nested);
        step(deck);
        sqlite3_finalize(deck);
    }
    run(db, "BEGIN");
    sqlite3_stmt* note = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO notes VALUES (?, 'guid', ?, 0, 0, '', ?, '', 0, 0, '')", -1,
                       &note, nullptr);
    std::int64_t id = 1;
    sqlite3_stmt* card = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO cards VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                       "0, 0, 0, '')",
                       -1, &card, nullptr);
    for (const Note& each : notes) {
        sqlite3_bind_int64(note, 1, id);
        sqlite3_bind_int64(note, 2, each.type);
        bindText(note, 3, each.fields);
        step(note);
        sqlite3_bind_int64(card, 1, id);
        sqlite3_bind_int64(card, 2, id);
        sqlite3_bind_int64(card, 3, kDeckId);
        step(card);
        ++id;
    }
    sqlite3_finalize(note);
    sqlite3_finalize(card);
    run(db, "COMMIT");
    return serialized(db);
}

std::string database(const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    run(db, sql);
    return serialized(db);
}

std::string zip(const Entries& entries, bool deflate) {
    // minizip writes to a file; the zip is read back and the file removed.
    char path[] = "/tmp/pelnaro-zip-XXXXXX";
    const int descriptor = ::mkstemp(path);
    if (descriptor < 0)
        throw std::runtime_error("mkstemp");
    ::close(descriptor);
    zipFile archive = zipOpen64(path, APPEND_STATUS_CREATE);
    if (archive == nullptr)
        throw std::runtime_error("zipOpen64");
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  deflate ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION, 0) != ZIP_OK ||
            zipWriteInFileInZip(archive, bytes.data(), static_cast<unsigned>(bytes.size())) !=
                ZIP_OK ||
            zipCloseFileInZip(archive) != ZIP_OK)
            throw std::runtime_error("zip entry " + name);
    }
    zipClose(archive, nullptr);
    std::ifstream file(path, std::ios::binary);
    std::string out((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(path);
    return out;
}

std::string zstd(const std::string& bytes) {
    std::string out(ZSTD_compressBound(bytes.size()), '\0');
    const std::size_t size = ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 3);
    if (ZSTD_isError(size))
        throw std::runtime_error("ZSTD_compress");
    out.resize(size);
    return out;
}

std::string package(Layout layout, const std::vector<NoteType>& types,
                    const std::vector<Note>& notes) {
    switch (layout) {
    case Layout::Anki2:
        return zip({{"collection.anki2", collection(Schema::Json, types, notes)}, {"media", "{}"}});
    case Layout::Anki21: {
        // The placeholder tells an older reader to update; its note must not be what is read.
        const std::string placeholder =
            collection(Schema::Json, basicTypes(), {{kBasic, "Please update\x1fplaceholder"}});
        return zip({{"collection.anki2", placeholder},
                    {"collection.anki21", collection(Schema::Json, types, notes)},
                    {"media", "{}"}});
    }
    case Layout::Anki21b: {
        const std::string placeholder =
            collection(Schema::Json, basicTypes(), {{kBasic, "Please update\x1fplaceholder"}});
        // PackageMetadata { version: 3 }; the media list is an empty MediaEntries message.
        return zip({{"meta", std::string("\x08\x03", 2)},
                    {"collection.anki2", placeholder},
                    {"collection.anki21b", zstd(collection(Schema::Tables, types, notes))},
                    {"media", zstd("")}},
                   false);
    }
    }
    return {};
}

std::vector<NoteType> basicTypes() {
    return {{kBasic, "Basic", {"Front", "Back"}, false},
            {kCloze, "Cloze", {"Text", "Back Extra"}, true}};
}

} // namespace package_writer
