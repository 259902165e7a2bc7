#include "ImportSource.h"

#include "AnkiCollection.h"
#include "AnkiPackage.h"
#include "CharacterLook.h"
#include "MnemosyneDatabase.h"
#include "SqliteDatabase.h"
#include "UnpackLimits.h"
#include "core/FileDescriptor.h"
#include "core/SafeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace imports {

namespace {

constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

void refuseLargeDatabase(std::size_t size) {
    if (size > kLargestUnpacked)
        throw ImportError("データベースが大きすぎます（" + std::to_string(kLargestUnpacked >> 30) +
                          " GB まで読みます）");
}

NoteTable readDatabase(ByteBuffer bytes) {
    SqliteDatabase database(std::move(bytes));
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
    if (bytes.starts_with(kSqliteMagic)) {
        refuseLargeDatabase(bytes.size());
        ByteBuffer copy(bytes.size());
        copy.append(bytes);
        return ImportPreview::fromNotes(std::make_shared<NoteTable>(readDatabase(std::move(copy))),
                                        fields);
    }
    return ImportPreview::parse(std::move(source), options, started);
}

namespace {

// The size bytes of an open file from its start, or fewer where it shrank meanwhile.
ByteBuffer readOpenFile(int fileDescriptor, std::size_t size) {
    ByteBuffer bytes(size);
    while (bytes.size() < size) {
        const ssize_t got = ::pread(fileDescriptor, bytes.room(0), size - bytes.size(),
                                    static_cast<off_t>(bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw core::EReadError();
        if (got == 0)
            break;
        bytes.added(static_cast<std::size_t>(got));
    }
    return bytes;
}

// The notes of a package or a database file, or nullopt for a file of another kind. A package
// is read entry by entry, never its media, and a database's size is looked at before a byte of
// it is read: a sparse file of 4 GB is refused at once, not after it was read whole.
std::optional<NoteTable> readNotesFile(const std::filesystem::path& path) {
    // Non-blocking, so a pipe with no writer does not hang the open; it is no such file.
    core::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const auto size = static_cast<std::size_t>(status.st_size);
    char start[kSqliteMagic.size()];
    const ssize_t got = ::pread(file.get(), start, sizeof start, 0);
    const std::string_view first(start, got > 0 ? static_cast<std::size_t>(got) : 0);
    if (looksLikeZip(first)) {
        ZipArchive archive(file.get(), size);
        return readAnkiPackage(archive);
    }
    if (first.starts_with(kSqliteMagic)) {
        refuseLargeDatabase(size);
        return readDatabase(readOpenFile(file.get(), size));
    }
    return std::nullopt;
}

} // namespace

// The look at the characters follows the read on the other core, so that by the read's end a
// good part of it is done: the preview of a 141 MB table in about 80 ms instead of 110 ms.
ImportPreview importSource(const std::filesystem::path& path, ImportOptions options,
                           FieldChoice fields) {
    if (std::optional<NoteTable> notes = readNotesFile(path))
        return ImportPreview::fromNotes(std::make_shared<NoteTable>(std::move(*notes)), fields);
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
