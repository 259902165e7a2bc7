#include "ZipArchive.h"

#include "Import.h"
#include "UnpackLimits.h"

#include <algorithm>
#include <zip.h>

namespace deck {

namespace {

constexpr std::size_t kReadPiece = 1 << 20;

std::string quoted(const char* name) {
    return std::string("「") + name + "」";
}

} // namespace

ZipArchive::ZipArchive(std::string_view bytes)
    : archiveSize_(bytes.size()) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source != nullptr)
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive_ == nullptr) {
        zip_source_free(source);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        if (code == ZIP_ER_MEMORY)
            throw ImportError("メモリが足りません");
        throw ImportError("zip のファイルとして読めません（壊れているか、zip ではありません）");
    }
    zip_error_fini(&error);
}

ZipArchive::~ZipArchive() {
    zip_discard(archive_);
}

bool ZipArchive::has(const char* name) const {
    return zip_name_locate(archive_, name, ZIP_FL_ENC_RAW) >= 0;
}

ByteBuffer ZipArchive::read(const char* name) const {
    const zip_int64_t index = zip_name_locate(archive_, name, ZIP_FL_ENC_RAW);
    if (index < 0)
        throw ImportError(quoted(name) + "がありません");
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        throw ImportError(quoted(name) + "を読めません");
    // What the entry truly takes of the archive bounds its ratio, not what its header claims.
    const std::size_t packed = (stat.valid & ZIP_STAT_COMP_SIZE) != 0
                                   ? std::min<std::size_t>(stat.comp_size, archiveSize_)
                                   : archiveSize_;
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        const int code = zip_error_code_zip(zip_get_error(archive_));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_ENCRNOTSUPP)
            throw ImportError(quoted(name) + "は暗号化されていて読めません");
        throw ImportError(quoted(name) + "を読めません（対応していない圧縮か、壊れています）");
    }
    // The claimed size sizes the buffer once, within the bounds; the read does not trust it.
    ByteBuffer out((stat.valid & ZIP_STAT_SIZE) != 0 && unpackedWithinBounds(stat.size, packed)
                       ? stat.size + 1
                       : kReadPiece);
    for (;;) {
        char* room = out.room(out.roomLeft() > 0 ? 1 : kReadPiece);
        const zip_int64_t got = zip_fread(file, room, out.roomLeft());
        if (got < 0) {
            zip_fclose(file);
            throw ImportError(quoted(name) + "が壊れています");
        }
        if (got == 0)
            break;
        out.added(static_cast<std::size_t>(got));
        if (!unpackedWithinBounds(out.size(), packed)) {
            zip_fclose(file);
            throw ImportError(quoted(name) +
                              "が大きすぎます（展開すると大きくなりすぎる zip は読みません）");
        }
    }
    zip_fclose(file);
    return out;
}

} // namespace deck
