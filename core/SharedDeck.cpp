#include "SharedDeck.h"

#include <algorithm>
#include <utility>

namespace core {
namespace {

bool sameStamp(const FileStamp& a, const FileStamp& b) {
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec &&
           a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec &&
           a.contentHash == b.contentHash;
}

} // namespace

SharedDeck::Subscription::Subscription(Subscription&& other) noexcept
    : deck_(std::exchange(other.deck_, nullptr))
    , id_(other.id_) {}

SharedDeck::Subscription& SharedDeck::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        this->~Subscription();
        deck_ = std::exchange(other.deck_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

SharedDeck::Subscription::~Subscription() {
    if (deck_ == nullptr)
        return;
    auto& listeners = deck_->listeners_;
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [this](const auto& entry) { return entry.first == id_; }),
                    listeners.end());
    deck_ = nullptr;
}

bool SharedDeck::modifiedByOtherThan(Writer writer) const {
    return std::any_of(unsavedWriters_.begin(), unsavedWriters_.end(),
                       [writer](Writer other) { return other != writer; });
}

void SharedDeck::bind(const std::filesystem::path& path) {
    path_ = path;
    stamp_ = path.empty() ? FileStamp{} : stampFile(path);
    outsideChangeTold_ = {};
    unsavedWriters_.clear();
    modified_ = false;
}

void SharedDeck::load(const std::filesystem::path& path, Writer by) {
    LineList lines;
    lines.load(path);
    lines_ = std::move(lines);
    encoding_ = detectEncoding(lines_.readText());
    path_ = path;
    stamp_ = stampFile(path, lines_.readText());
    outsideChangeTold_ = {};
    // The load reads up to the first NUL; a file longer than that holds one.
    nulIgnored_ = stamp_.exists && stamp_.size > lines_.readText().size();
    unsavedWriters_.clear();
    modified_ = false;
    notify(Change::Replaced, by);
}

void SharedDeck::replace(LineList lines, std::filesystem::path path, TextEncoding encoding,
                         bool modified, Writer by) {
    lines_ = std::move(lines);
    encoding_ = encoding;
    nulIgnored_ = false;
    bind(path);
    if (modified) {
        modified_ = true;
        unsavedWriters_.push_back(by);
    }
    notify(Change::Replaced, by);
}

void SharedDeck::edited(Writer by) {
    modified_ = true;
    if (std::find(unsavedWriters_.begin(), unsavedWriters_.end(), by) == unsavedWriters_.end())
        unsavedWriters_.push_back(by);
    notify(Change::Edited, by);
}

void SharedDeck::saved(const std::filesystem::path& path, Writer by) {
    // Whatever stood behind a NUL byte of the file read is not in the file written.
    nulIgnored_ = false;
    bind(path);
    notify(Change::Saved, by);
}

void SharedDeck::savedConverted(const std::filesystem::path& path, Writer by) {
    load(path, by);
}

void SharedDeck::setModified(bool modified, Writer by) {
    if (modified == modified_)
        return;
    modified_ = modified;
    if (!modified)
        unsavedWriters_.clear();
    else if (std::find(unsavedWriters_.begin(), unsavedWriters_.end(), by) == unsavedWriters_.end())
        unsavedWriters_.push_back(by);
    notify(Change::ModifiedChanged, by);
}

bool SharedDeck::changedOnDisk() const {
    return !path_.empty() && fileChangedSince(path_, stamp_);
}

bool SharedDeck::newOutsideChange() {
    if (!changedOnDisk())
        return false;
    const FileStamp now = stampFile(path_);
    if (sameStamp(now, outsideChangeTold_))
        return false;
    outsideChangeTold_ = now;
    return true;
}

SharedDeck::Subscription SharedDeck::subscribe(Listener listener) {
    const std::uint64_t id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return Subscription(*this, id);
}

void SharedDeck::notify(Change change, Writer by) {
    ++revision_;
    // A listener may subscribe or unsubscribe while it is told.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners)
        listener(change, by);
}

} // namespace core
