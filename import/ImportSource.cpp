#include "ImportSource.h"

#include "AnkiCollection.h"
#include "AnkiPackage.h"
#include "CharacterLook.h"
#include "MnemosyneDatabase.h"
#include "SqliteDatabase.h"
#include "UnpackLimits.h"
#include "core/SafeFile.h"

#include <optional>

namespace imports {

namespace {

constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

NoteTable readDatabase(std::string_view bytes) {
    if (bytes.size() > kLargestUnpacked)
        throw ImportError("データベースが大きすぎます（" + std::to_string(kLargestUnpacked >> 30) +
                          " GB まで読みます）");
    ByteBuffer copy(bytes.size());
    copy.append(bytes);
    SqliteDatabase database(std::move(copy));
    if (isAnkiCollection(database))
        return readAnkiCollection(database, "Anki のコレクション");
    if (isMnemosyneDatabase(database))
        return readMnemosyneDatabase(database);
    throw ImportError("知らないデータベースです（Anki のコレクションでも Mnemosyne "
                      "のデータベースでもありません）");
}

} // namespace

ImportPreview importSource(core::FileBytes source, ImportOptions options, FieldChoice fields,
                           LookAside* started) {
    const std::string_view bytes(source.data.get(), source.size);
    if (looksLikeZip(bytes))
        return ImportPreview::fromNotes(std::make_shared<NoteTable>(readAnkiPackage(bytes)),
                                        fields);
    if (bytes.starts_with(kSqliteMagic))
        return ImportPreview::fromNotes(std::make_shared<NoteTable>(readDatabase(bytes)), fields);
    return ImportPreview::parse(std::move(source), options, started);
}

// The look at the characters follows the read on the other core, so that by the read's end a
// good part of it is done: on a mostly-Japanese table of 141 MB the preview took 97 to 130 ms
// wall-clock with the look after the read, 72 to 93 ms so (the read: 27 to 31 ms).
ImportPreview importSource(const std::filesystem::path& path, ImportOptions options,
                           FieldChoice fields) {
    std::optional<LookAside> look;
    std::size_t expected = 0;
    std::size_t read = 0;
    core::FileBytes source = core::readWholeFile(
        path,
        [&](std::shared_ptr<const char[]> buffer, std::size_t size) {
            expected = size;
            if (size >= LookAside::kWorthItFrom)
                look.emplace(std::move(buffer), size);
        },
        [&](std::string_view piece, std::size_t) {
            read += piece.size();
            if (look)
                look->look().makeAvailable(read);
        });
    // A file that shrank while it was read is looked at again as it was read.
    if (source.size != expected)
        look.reset();
    return importSource(std::move(source), options, fields, look ? &*look : nullptr);
}

} // namespace imports
