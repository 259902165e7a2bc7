#include "AnkiPackage.h"

#include "AnkiCollection.h"
#include "ImportError.h"
#include "ProtobufFields.h"
#include "SqliteDatabase.h"
#include "ZstdFrame.h"

namespace imports {

namespace {

// PackageMetadata.version: 1 and 2 the older layouts, 3 the zstd-compressed collection.
constexpr std::uint32_t kVersionField = 1;
constexpr std::uint64_t kLatestVersion = 3;

ByteBuffer collectionOf(ZipArchive& archive) {
    std::uint64_t version = 0;
    if (archive.has("meta"))
        version = varintField(archive.read("meta").view(), kVersionField).value_or(0);
    if (version > kLatestVersion)
        throw ImportError("このパッケージは新しい形式で書かれていて読めません（形式 " +
                          std::to_string(version) + "）");
    if (archive.has("collection.anki21b"))
        return unpackZstd(archive.read("collection.anki21b").view(), "collection.anki21b");
    if (version == kLatestVersion)
        throw ImportError("パッケージに「collection.anki21b」がありません");
    if (archive.has("collection.anki21"))
        return archive.read("collection.anki21");
    if (archive.has("collection.anki2"))
        return archive.read("collection.anki2");
    throw ImportError("Anki のパッケージではありません（コレクションが入っていません）");
}

} // namespace

bool looksLikeZip(std::string_view bytes) {
    return bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06");
}

NoteTable readAnkiPackage(std::string_view bytes) {
    ZipArchive archive(bytes);
    return readAnkiPackage(archive);
}

NoteTable readAnkiPackage(ZipArchive& archive) {
    SqliteDatabase database(collectionOf(archive));
    if (!isAnkiCollection(database))
        throw ImportError("パッケージの中のデータベースが Anki のコレクションではありません");
    return readAnkiCollection(database, "Anki パッケージ");
}

} // namespace imports
