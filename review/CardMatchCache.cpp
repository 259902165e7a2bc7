#include "CardMatchCache.h"

#include "CacheFile.h"
#include "CardMatching.h"
#include "Schedule.h"
#include "Xxh64.h"
#include "core/Errors.h"
#include "core/FileDescriptor.h"
#include "core/PackedEntry.h"
#include "core/SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <span>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace review {

namespace {

constexpr std::string_view kMagic = "pelnaro-card-match 2\n";
// The file ends in the XXH64 of all before it.
constexpr std::size_t kChecksumSize = sizeof(std::uint64_t);

struct Header {
    std::uint64_t deckFingerprint = 0;
    std::uint64_t historyKey = 0;
    std::uint64_t identityCount = 0; // how many replayed identities were matched
    std::uint64_t cardCount = 0;
};

// The deck's cards in the order of their identities, the first of identical cards first.
struct IndexedCard {
    CardIdentity identity;
    std::int32_t card = 0;
    std::int32_t unused = 0;
};

template <typename Values> std::string_view bytesOf(const Values& values) {
    return {reinterpret_cast<const char*>(std::data(values)),
            std::size(values) * sizeof(*std::data(values))};
}

// The first identities of the replayed history, its carries and whether the deck is alone in its
// folder, which the match depends on.
std::uint64_t historyKey(const ReplayedHistory& replayed, std::size_t identityCount,
                         DeckFolder folder) {
    const std::uint64_t parts[] = {
        xxh64(bytesOf(std::span(replayed.identities).first(identityCount))),
        xxh64(bytesOf(replayed.carries)), identityCount, replayed.carries.size(),
        static_cast<std::uint64_t>(folder)};
    return xxh64(bytesOf(parts));
}

std::size_t fileSizeFor(const Header& header) {
    return kMagic.size() + sizeof header + header.identityCount * sizeof(std::int32_t) +
           header.cardCount * sizeof(IndexedCard) + kChecksumSize;
}

bool readAt(int file, std::size_t offset, void* into, std::size_t size) {
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::pread(file, bytes, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        offset += static_cast<std::size_t>(got);
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// True where the file's bytes before its last 8 hash to them. The whole file is read for it (20 MB
// on the million-card deck, a few milliseconds from the system's cache), though a lookup reads
// only a few dozen of its entries: a page zeroed by a power cut must not give a card.
bool checksumMatches(int file, std::size_t size) {
    constexpr std::size_t kPiece = 256 * 1024;
    std::vector<char> piece(kPiece);
    Xxh64Stream hash;
    std::size_t offset = 0;
    const std::size_t contentSize = size - kChecksumSize;
    while (offset < contentSize) {
        const std::size_t length = std::min(kPiece, contentSize - offset);
        if (!readAt(file, offset, piece.data(), length))
            return false;
        hash.add({piece.data(), length});
        offset += length;
    }
    std::uint64_t kept = 0;
    return readAt(file, contentSize, &kept, sizeof kept) && kept == hash.digest();
}

// Finds the identities from the first one not kept on to the cards with them. Only exact
// matches are taken; for any other the deck is matched whole again.
bool matchLater(const KeptCards& cards, const ReplayedHistory& replayed,
                LargeVector<std::int32_t>& cardOf) {
    for (std::size_t i = cardOf.size(); i < replayed.identities.size(); ++i) {
        const std::int32_t card = cards.firstWith(replayed.identities[i]);
        if (card < 0)
            return false;
        cardOf.push_back(card);
    }
    return true;
}

// The file opened and its header read, where it is whole and kept for lines of this fingerprint.
std::optional<Header> openMatch(const std::filesystem::path& path, std::uint64_t fingerprint,
                                std::int32_t cardCount, core::FileDescriptor& file) {
    std::uint64_t size = 0;
    file = openCacheFile(path, size);
    char magic[kMagic.size()];
    Header header;
    if (file.get() < 0 || !readAt(file.get(), 0, magic, sizeof magic) ||
        std::string_view(magic, sizeof magic) != kMagic ||
        !readAt(file.get(), kMagic.size(), &header, sizeof header) ||
        header.deckFingerprint != fingerprint ||
        header.cardCount != static_cast<std::uint64_t>(cardCount) || header.identityCount > size ||
        header.cardCount > size || fileSizeFor(header) != size ||
        !checksumMatches(file.get(), size))
        return std::nullopt;
    return header;
}

std::optional<LargeVector<std::int32_t>> loadMatch(const std::filesystem::path& path,
                                                   std::uint64_t fingerprint,
                                                   std::int32_t cardCount, DeckFolder folder,
                                                   const ReplayedHistory& replayed) {
    core::FileDescriptor file;
    const std::optional<Header> opened = openMatch(path, fingerprint, cardCount, file);
    if (!opened || opened->identityCount > replayed.identities.size() ||
        opened->historyKey != historyKey(replayed, opened->identityCount, folder))
        return std::nullopt;
    const Header& header = *opened;
    LargeVector<std::int32_t> cardOf(header.identityCount);
    const std::size_t cardOfAt = kMagic.size() + sizeof header;
    if (!readAt(file.get(), cardOfAt, cardOf.data(), cardOf.size() * sizeof(std::int32_t)))
        return std::nullopt;
    for (const std::int32_t card : cardOf) {
        if (card < -1 || card >= cardCount)
            return std::nullopt;
    }
    if (cardOf.size() < replayed.identities.size()) {
        const std::optional<KeptCards> cards = KeptCards::open(path, fingerprint, cardCount);
        if (!cards || !matchLater(*cards, replayed, cardOf))
            return std::nullopt;
    }
    return cardOf;
}

void saveMatch(const std::filesystem::path& path, const Header& header,
               std::span<const std::int32_t> cardOf, std::span<const CardIdentity> identities) {
    LargeVector<IndexedCard> cards(identities.size());
    for (std::size_t card = 0; card < identities.size(); ++card)
        cards[card] = {identities[card], static_cast<std::int32_t>(card)};
    std::sort(cards.begin(), cards.end(), [](const IndexedCard& a, const IndexedCard& b) {
        return a.identity != b.identity ? a.identity < b.identity : a.card < b.card;
    });
    Xxh64Stream hash;
    const auto writeAll = [&hash](int file, std::string_view bytes) {
        hash.add(bytes);
        while (!bytes.empty()) {
            const ssize_t written = ::write(file, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    };
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    try {
        core::replaceFileContents(
            path, [&header] { return fileSizeFor(header); },
            [&](int file) {
                if (!writeAll(file, kMagic) ||
                    !writeAll(file, bytesOf(std::span<const Header>(&header, 1))) ||
                    !writeAll(file, bytesOf(cardOf)) || !writeAll(file, bytesOf(cards)))
                    return false;
                const std::uint64_t checksum[] = {hash.digest()};
                return writeAll(file, bytesOf(checksum));
            },
            core::FlushToDisk::No);
    } catch (const core::Exception&) {
        // Only derived: the next open matches the deck again.
    }
}

} // namespace

std::optional<KeptCards> KeptCards::open(const std::filesystem::path& path,
                                         std::uint64_t fingerprint, std::int32_t cardCount) {
    KeptCards cards;
    const std::optional<Header> header = openMatch(path, fingerprint, cardCount, cards.file_);
    if (!header)
        return std::nullopt;
    cards.count_ = header->cardCount;
    cards.tableAt_ = fileSizeFor(*header) - kChecksumSize - cards.count_ * sizeof(IndexedCard);
    return cards;
}

std::int32_t KeptCards::firstWith(const CardIdentity& identity) const {
    const auto entry = [this](std::size_t index) {
        IndexedCard card;
        if (!readAt(file_.get(), tableAt_ + index * sizeof(IndexedCard), &card, sizeof card))
            card.card = -1;
        return card;
    };
    std::size_t low = 0;
    std::size_t high = count_;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (entry(middle).identity < identity)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == count_)
        return -1;
    const IndexedCard found = entry(low);
    return found.identity == identity && found.card < static_cast<std::int32_t>(count_) ? found.card
                                                                                        : -1;
}

// Two bulk hashes instead of two million short ones: on the million-card deck (104 MB, three
// million lines) the fingerprint took 7.6 ms of processor time where the identities of its cards
// took 45 ms.
std::uint64_t linesFingerprint(const core::LineList& lines) {
    const std::span<const std::uint64_t> entries = lines.packedEntries();
    std::vector<std::uint64_t> parts = {xxh64(lines.readText()), xxh64(bytesOf(entries)),
                                        entries.size()};
    for (std::size_t line = 0; line < entries.size(); ++line) {
        if (core::packed::isSeparate(entries[line])) {
            parts.push_back(line);
            parts.push_back(xxh64(lines.peek(static_cast<std::int32_t>(line))));
        }
    }
    return xxh64(bytesOf(parts));
}

LargeVector<std::int32_t> cardsOfReplayed(const core::LineList& lines, std::uint64_t fingerprint,
                                          DeckFolder folder, const ReplayedHistory& replayed,
                                          const std::filesystem::path& path) {
    const std::int32_t cardCount = cardCountOf(lines);
    if (auto kept = loadMatch(path, fingerprint, cardCount, folder, replayed))
        return std::move(*kept);
    const LargeVector<CardIdentity> cards = cardIdentitiesOf(lines, cardCount);
    LargeVector<std::int32_t> cardOf = matchCards(lines, cards, replayed, folder);
    const Header header{fingerprint, historyKey(replayed, replayed.identities.size(), folder),
                        replayed.identities.size(), static_cast<std::uint64_t>(cardCount)};
    saveMatch(path, header, cardOf, cards);
    return cardOf;
}

} // namespace review
