#pragma once

#include "ByteBuffer.h"

#include <string>
#include <string_view>

namespace imports {

// A zip file, held in memory or read from an open file as its entries are asked for, whose
// entries are read by name into memory: nothing is written to disk, so an entry's name (a path
// such as "../x") never becomes a file, and an entry not asked for (a package's media) is never
// read. An entry that unpacks past the bounds of UnpackLimits.h is refused as it unpacks, whatever
// its header claims.
class ZipArchive {
public:
    // Raises ImportError for bytes that are no zip file. The bytes must outlive the archive.
    explicit ZipArchive(std::string_view bytes);
    // The same for the size bytes of an open file, which must stay open while the archive lives.
    ZipArchive(int fileDescriptor, std::size_t size);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has(const char* name);
    // The entry's bytes; raises ImportError for an entry that is missing, broken, encrypted or
    // unpacks too far.
    ByteBuffer read(const char* name);

    // Where the reader stands in the bytes or the file, for minizip's file functions.
    struct Cursor {
        std::string_view bytes;
        int fileDescriptor = -1;
        std::size_t size = 0;
        std::size_t at = 0;
    };

private:
    void open();

    Cursor cursor_;
    void* archive_ = nullptr;
};

} // namespace imports
