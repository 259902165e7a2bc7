#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Anki packages and collections written as the format is documented, with the system's SQLite,
// zstd and minizip, for the import's tests and benchmark.
namespace package_writer {

struct NoteType {
    std::int64_t id;
    std::string name;
    std::vector<std::string> fields;
    bool cloze = false;
};

struct Note {
    std::int64_t type;
    // The fields joined by the unit separator, as the collection stores them.
    std::string fields;
};

// Every note's card is in this deck; the catch-all deck (id 1) is there too, empty.
inline constexpr std::int64_t kDeckId = 1700000000000;
inline constexpr const char* kDeckName = "英単語::基本";

// The collection's schema: 11 keeps note types as JSON in col.models, 18 in tables of their own.
enum class Schema { Json, Tables };
std::string collection(Schema schema, const std::vector<NoteType>& types,
                       const std::vector<Note>& notes);

// Any SQLite database, made by the statements given.
std::string database(const std::string& sql);

using Entries = std::vector<std::pair<std::string, std::string>>;
// A zip of the entries, each compressed with deflate (or stored).
std::string zip(const Entries& entries, bool deflate = true);
std::string zstd(const std::string& bytes);

enum class Layout {
    // collection.anki2 with a "media" JSON object.
    Anki2,
    // collection.anki21 beside a placeholder collection.anki2.
    Anki21,
    // meta (format version 3), collection.anki21b and media compressed with zstd.
    Anki21b,
};
std::string package(Layout layout, const std::vector<NoteType>& types,
                    const std::vector<Note>& notes);

// The basic note type (Front, Back) and a cloze type, as a new collection has them.
std::vector<NoteType> basicTypes();
inline constexpr std::int64_t kBasic = 1000;
inline constexpr std::int64_t kCloze = 2000;

} // namespace package_writer
