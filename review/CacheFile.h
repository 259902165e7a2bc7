#pragma once

#include "Xxh64.h"
#include "core/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace review {

// The bytes of a kept file: values as the machine holds them, texts and tables after their
// length, and last the XXH64 of all before it, so a file cut short, torn by a power cut, partly
// zeroed or with a bit flipped is not taken. Only this program on this machine reads them back.
class CacheWriter {
public:
    template <typename T> void put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void put(std::string_view text) {
        put(static_cast<std::uint64_t>(text.size()));
        bytes_ += text;
    }
    template <typename Table> void putAll(const Table& values) {
        using T = typename Table::value_type;
        static_assert(std::is_trivially_copyable_v<T>);
        put(static_cast<std::uint64_t>(values.size()));
        if (!values.empty())
            bytes_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    }
    void putTexts(const std::vector<std::string>& texts) {
        put(static_cast<std::uint32_t>(texts.size()));
        for (const std::string& text : texts)
            put(std::string_view(text));
    }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

// Reads what CacheWriter wrote, straight from the file into the tables, so that the tens of
// megabytes of a large history are copied once and not through a buffer of their own as well: in
// a profile of repeated opens of the million-card deck from its replayed history, reading that
// fell from a quarter of the processor time to a tenth. Each piece is hashed as it arrives, while
// it is still in the processor's cache. Any read past the end leaves it failed, and good() holds
// only where the checksum at the end matches, so a cut, damaged or foreign file is not taken.
class CacheReader {
public:
    CacheReader(int file, std::uint64_t size)
        : file_(file)
        , size_(size >= kChecksumSize ? size - kChecksumSize : 0)
        , failed_(size < kChecksumSize) {}

    template <typename T> T get() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        read(&value, sizeof value);
        return value;
    }
    std::string getText() { return getBytes(get<std::uint64_t>()); }
    std::string getBytes(std::uint64_t size) {
        if (size > left()) {
            failed_ = true;
            return {};
        }
        std::string text(size, '\0');
        read(text.data(), size);
        return text;
    }
    std::vector<std::string> getTexts() {
        const auto count = get<std::uint32_t>();
        std::vector<std::string> texts;
        for (std::uint32_t i = 0; i < count && !failed_; ++i)
            texts.push_back(getText());
        return texts;
    }
    template <typename Table> Table getAll() {
        using T = typename Table::value_type;
        static_assert(std::is_trivially_copyable_v<T>);
        const auto count = get<std::uint64_t>();
        if (count > left() / sizeof(T)) {
            failed_ = true;
            return {};
        }
        Table values(count);
        read(values.data(), count * sizeof(T));
        return values;
    }
    // True once every byte was read, nothing past them asked for, and the checksum matches.
    bool good() const {
        std::uint64_t kept = 0;
        return !failed_ && offset_ == size_ &&
               ::pread(file_, &kept, sizeof kept, static_cast<off_t>(size_)) ==
                   static_cast<ssize_t>(sizeof kept) &&
               kept == hash_.digest();
    }
    bool failed() const { return failed_; }
    // For a value read that cannot be one the writer put.
    void fail() { failed_ = true; }

    static constexpr std::uint64_t kChecksumSize = sizeof(std::uint64_t);

private:
    std::uint64_t left() const { return failed_ ? 0 : size_ - offset_; }
    void read(void* into, std::size_t size) {
        if (size > left()) {
            failed_ = true;
            return;
        }
        // Pieces small enough to be hashed from the processor's cache.
        constexpr std::size_t kPiece = 256 * 1024;
        auto* bytes = static_cast<char*>(into);
        while (size > 0) {
            const std::size_t piece = std::min(size, kPiece);
            if (!readPiece(bytes, piece)) {
                failed_ = true;
                return;
            }
            hash_.add({bytes, piece});
            bytes += piece;
            size -= piece;
        }
    }
    bool readPiece(char* bytes, std::size_t size) {
        while (size > 0) {
            const ssize_t got = ::pread(file_, bytes, size, static_cast<off_t>(offset_));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            bytes += got;
            offset_ += static_cast<std::uint64_t>(got);
            size -= static_cast<std::size_t>(got);
        }
        return true;
    }

    int file_;
    std::uint64_t offset_ = 0;
    std::uint64_t size_; // where the checksum begins
    bool failed_;
    Xxh64Stream hash_;
};

// A kept file opened for reading, with its size; none where it is missing or no regular file.
core::FileDescriptor openCacheFile(const std::filesystem::path& path, std::uint64_t& size);
// Writes a kept file whole, its checksum last; a failure only means the next open does the work
// again.
void writeCacheFile(const std::filesystem::path& path, CacheWriter& writer);

} // namespace review
