#pragma once

#include "ByteBuffer.h"

#include <string>
#include <string_view>

namespace imports {

// A zip file held in memory, whose entries are read by name into memory: nothing is written to
// disk, so an entry's name (a path such as "../x") never becomes a file. An entry that unpacks
// past the bounds of UnpackLimits.h is refused as it unpacks, whatever its header claims.
class ZipArchive {
public:
    // Raises ImportError for bytes that are no zip file. The bytes must outlive the archive.
    explicit ZipArchive(std::string_view bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has(const char* name);
    // The entry's bytes; raises ImportError for an entry that is missing, broken, encrypted or
    // unpacks too far.
    ByteBuffer read(const char* name);

    // Where the reader stands in the bytes, for minizip's file functions.
    struct Cursor {
        std::string_view bytes;
        std::size_t at = 0;
    };

private:
    Cursor cursor_;
    void* archive_ = nullptr;
};

} // namespace imports
