#include "ZipArchive.h"

#include "ImportError.h"
#include "UnpackLimits.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <minizip/unzip.h>
#include <unistd.h>

namespace imports {

namespace {

constexpr std::size_t kReadPiece = 1 << 20;
// unzReadCurrentFile() takes an unsigned count.
constexpr std::size_t kLargestRead = 1 << 30;
constexpr int kCaseSensitive = 1;
constexpr uLong kEncryptedFlag = 1;
constexpr uLong kStored = 0;

using Cursor = ZipArchive::Cursor;

// minizip's file functions over bytes in memory.
voidpf openBytes(voidpf opaque, const void*, int) {
    return opaque;
}

uLong readBytes(voidpf, voidpf stream, void* buffer, uLong size) {
    auto& cursor = *static_cast<Cursor*>(stream);
    const std::size_t count = std::min<std::size_t>(size, cursor.size - cursor.at);
    if (cursor.fileDescriptor < 0) {
        std::memcpy(buffer, cursor.bytes.data() + cursor.at, count);
        cursor.at += count;
        return static_cast<uLong>(count);
    }
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(cursor.fileDescriptor, static_cast<char*>(buffer) + done,
                                    count - done, static_cast<off_t>(cursor.at + done));
        if (got < 0 && errno == EINTR)
            continue;
        // A file that shrank or failed reads short; minizip takes that as a broken archive.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    cursor.at += done;
    return static_cast<uLong>(done);
}

uLong writeNothing(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T tellBytes(voidpf, voidpf stream) {
    return static_cast<Cursor*>(stream)->at;
}

long seekBytes(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto& cursor = *static_cast<Cursor*>(stream);
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = cursor.at;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = cursor.size;
    if (offset > cursor.size - base)
        return -1;
    cursor.at = static_cast<std::size_t>(base + offset);
    return 0;
}

int closeNothing(voidpf, voidpf) {
    return 0;
}

int noError(voidpf, voidpf) {
    return 0;
}

std::string quoted(const char* name) {
    return std::string("「") + name + "」";
}

} // namespace

ZipArchive::ZipArchive(std::string_view bytes)
    : cursor_{bytes, -1, bytes.size(), 0} {
    open();
}

ZipArchive::ZipArchive(int fileDescriptor, std::size_t size)
    : cursor_{{}, fileDescriptor, size, 0} {
    open();
}

void ZipArchive::open() {
    zlib_filefunc64_def functions{openBytes, readBytes,    writeNothing, tellBytes,
                                  seekBytes, closeNothing, noError,      &cursor_};
    archive_ = unzOpen2_64("", &functions);
    if (archive_ == nullptr)
        throw ImportError("zip のファイルとして読めません（壊れているか、zip ではありません）");
}

ZipArchive::~ZipArchive() {
    unzClose(archive_);
}

bool ZipArchive::has(const char* name) {
    return unzLocateFile(archive_, name, kCaseSensitive) == UNZ_OK;
}

ByteBuffer ZipArchive::read(const char* name) {
    if (unzLocateFile(archive_, name, kCaseSensitive) != UNZ_OK)
        throw ImportError(quoted(name) + "がありません");
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(archive_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw ImportError(quoted(name) + "を読めません");
    if ((info.flag & kEncryptedFlag) != 0)
        throw ImportError(quoted(name) + "は暗号化されていて読めません");
    if (info.compression_method != kStored && info.compression_method != Z_DEFLATED)
        throw ImportError(quoted(name) + "は対応していない方法で圧縮されています");
    // What the entry truly takes of the archive bounds its ratio, not what its header claims.
    const std::size_t packed = std::min<std::size_t>(info.compressed_size, cursor_.size);
    if (unzOpenCurrentFile(archive_) != UNZ_OK)
        throw ImportError(quoted(name) + "を読めません（壊れています）");
    // The claimed size sizes the buffer once, within the bounds; the read does not trust it.
    ByteBuffer out(unpackedWithinBounds(info.uncompressed_size, packed) ? info.uncompressed_size + 1
                                                                        : kReadPiece);
    for (;;) {
        char* room = out.room(out.roomLeft() > 0 ? 1 : kReadPiece);
        const int got = unzReadCurrentFile(
            archive_, room, static_cast<unsigned>(std::min(out.roomLeft(), kLargestRead)));
        if (got < 0) {
            unzCloseCurrentFile(archive_);
            throw ImportError(quoted(name) + "が壊れています");
        }
        if (got == 0)
            break;
        out.added(static_cast<std::size_t>(got));
        if (!unpackedWithinBounds(out.size(), packed)) {
            unzCloseCurrentFile(archive_);
            throw ImportError(quoted(name) +
                              "が大きすぎます（展開すると大きくなりすぎる zip は読みません）");
        }
    }
    // The check of the entry's CRC, now that all of it is read.
    if (unzCloseCurrentFile(archive_) != UNZ_OK)
        throw ImportError(quoted(name) + "が壊れています（CRC が合いません）");
    return out;
}

} // namespace imports
