#include "ImportSource.h"

#include "AnkiCollection.h"
#include "AnkiPackage.h"
#include "MnemosyneDatabase.h"
#include "SqliteDatabase.h"
#include "UnpackLimits.h"

namespace deck {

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

ImportPreview importSource(core::FileBytes source, ImportOptions options, FieldChoice fields) {
    const std::string_view bytes(source.data.get(), source.size);
    if (looksLikeZip(bytes))
        return ImportPreview::fromNotes(std::make_shared<NoteTable>(readAnkiPackage(bytes)),
                                        fields);
    if (bytes.starts_with(kSqliteMagic))
        return ImportPreview::fromNotes(std::make_shared<NoteTable>(readDatabase(bytes)), fields);
    return ImportPreview::parse(std::move(source), options);
}

} // namespace deck
