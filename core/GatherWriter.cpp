#include "GatherWriter.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace core {
namespace {

// A run this long costs less to hand to the system where it lies than to copy.
constexpr std::size_t kDirectRunSize = 4096;
constexpr std::size_t kStagingSize = 256 * 1024;
constexpr std::size_t kMaxPieces = IOV_MAX;
constexpr char kCrLf[] = "\r\n";

} // namespace

GatherWriter::GatherWriter(int fileDescriptor)
    : fileDescriptor_(fileDescriptor)
    , staging_(new char[kStagingSize]) {
    pieces_.reserve(kMaxPieces);
}

void GatherWriter::startRun(const char* data, std::size_t size) {
    if (size == 0 || failed_)
        return;
    closeRun();
    runStart_ = data;
    runSize_ = size;
}

bool GatherWriter::finish() {
    closeRun();
    writePending();
    return !failed_;
}

void GatherWriter::closeRun() {
    if (runSize_ == 0)
        return;
    if (runSize_ >= kDirectRunSize)
        addPiece(runStart_, runSize_);
    else
        stage(runStart_, runSize_);
    runSize_ = 0;
}

void GatherWriter::appendLine(const char* data, std::size_t size) {
    if (size >= kDirectRunSize) {
        append(data, size);
        append(kCrLf, 2);
        return;
    }
    if (failed_)
        return;
    closeRun();
    char* target = stagingFor(size + 2);
    std::memcpy(target, data, size);
    target[size] = '\r';
    target[size + 1] = '\n';
    commitStaged(target, size + 2);
}

void GatherWriter::stage(const char* data, std::size_t size) {
    char* target = stagingFor(size);
    std::memcpy(target, data, size);
    commitStaged(target, size);
}

char* GatherWriter::stagingFor(std::size_t size) {
    if (stagingUsed_ + size > kStagingSize)
        writePending();
    return staging_.get() + stagingUsed_;
}

void GatherWriter::commitStaged(char* target, std::size_t size) {
    stagingUsed_ += size;
    // Short runs copied one after another form one piece of the staging buffer.
    if (!pieces_.empty() &&
        static_cast<char*>(pieces_.back().iov_base) + pieces_.back().iov_len == target) {
        pieces_.back().iov_len += size;
        return;
    }
    addPiece(target, size);
}

void GatherWriter::addPiece(const char* data, std::size_t size) {
    pieces_.push_back({const_cast<char*>(data), size});
    if (pieces_.size() == kMaxPieces)
        writePending();
}

void GatherWriter::writePending() {
    iovec* piece = pieces_.data();
    std::size_t left = pieces_.size();
    while (left > 0 && !failed_) {
        const ssize_t written = ::writev(fileDescriptor_, piece, static_cast<int>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            failed_ = true;
            break;
        }
        // A write may stop anywhere, also inside a piece: go on from there.
        auto done = static_cast<std::size_t>(written);
        while (left > 0 && done >= piece->iov_len) {
            done -= piece->iov_len;
            ++piece;
            --left;
        }
        if (left > 0) {
            piece->iov_base = static_cast<char*>(piece->iov_base) + done;
            piece->iov_len -= done;
        }
    }
    pieces_.clear();
    stagingUsed_ = 0;
}

} // namespace core
