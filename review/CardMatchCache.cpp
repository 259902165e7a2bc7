#include "CardMatchCache.h"

#include "CacheFile.h"
#include "CardMatching.h"
#include "IdentityTable.h"
#include "Schedule.h"
#include "Xxh64.h"
#include "core/Errors.h"
#include "core/FileDescriptor.h"
#include "core/PackedEntry.h"
#include "core/SafeFile.h"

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

constexpr std::string_view kMagic = "pelnaro-card-match 1\n";

struct Header {
    std::uint64_t deckFingerprint = 0;
    std::uint64_t historyKey = 0;
    std::uint64_t identityCount = 0; // how many replayed identities were matched
    std::uint64_t cardCount = 0;
};

template <typename Values> std::string_view bytesOf(const Values& values) {
    return {reinterpret_cast<const char*>(std::data(values)),
            std::size(values) * sizeof(*std::data(values))};
}

// The first identities of the replayed history and its carries, which the match depends on.
std::uint64_t historyKey(const ReplayedHistory& replayed, std::size_t identityCount) {
    const std::uint64_t parts[] = {
        xxh64(bytesOf(std::span(replayed.identities).first(identityCount))),
        xxh64(bytesOf(replayed.carries)), identityCount, replayed.carries.size()};
    return xxh64(bytesOf(parts));
}

std::size_t fileSizeFor(const Header& header) {
    return kMagic.size() + sizeof header + header.identityCount * sizeof(std::int32_t) +
           header.cardCount * sizeof(CardIdentity);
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

// Finds the identities from the first one not kept on to the cards with them, in one pass over
// the kept identities of the deck's cards: the new ones are few, a day's reviews at most. Only
// exact matches are taken (the first of identical cards); for any other the deck is matched
// whole again.
bool matchLater(int file, std::size_t cardsAt, std::int32_t cardCount,
                const ReplayedHistory& replayed, LargeVector<std::int32_t>& cardOf) {
    const std::size_t kept = cardOf.size();
    const std::size_t later = replayed.identities.size() - kept;
    IdentityTable laterNumbers(later);
    for (std::size_t i = kept; i < replayed.identities.size(); ++i)
        laterNumbers.valueFor(replayed.identities[i], static_cast<std::int32_t>(i - kept));
    LargeVector<CardIdentity> cards(static_cast<std::size_t>(cardCount));
    if (!readAt(file, cardsAt, cards.data(), cards.size() * sizeof(CardIdentity)))
        return false;
    constexpr std::int32_t kNotFound = -1;
    std::vector<std::int32_t> cardOfLater(later, kNotFound);
    for (std::int32_t card = 0; card < cardCount; ++card) {
        const std::int32_t number = laterNumbers.lookUp(cards[card]);
        if (number != IdentityTable::kAbsent && cardOfLater[number] == kNotFound)
            cardOfLater[number] = card;
    }
    for (std::size_t i = kept; i < replayed.identities.size(); ++i) {
        const std::int32_t number = laterNumbers.lookUp(replayed.identities[i]);
        if (cardOfLater[number] == kNotFound)
            return false;
        cardOf.push_back(cardOfLater[number]);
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
        header.cardCount != static_cast<std::uint64_t>(cardCount) || fileSizeFor(header) != size)
        return std::nullopt;
    return header;
}

std::optional<LargeVector<std::int32_t>> loadMatch(const std::filesystem::path& path,
                                                   std::uint64_t fingerprint,
                                                   std::int32_t cardCount,
                                                   const ReplayedHistory& replayed) {
    core::FileDescriptor file;
    const std::optional<Header> opened = openMatch(path, fingerprint, cardCount, file);
    if (!opened || opened->identityCount > replayed.identities.size() ||
        opened->historyKey != historyKey(replayed, opened->identityCount))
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
    if (cardOf.size() < replayed.identities.size() &&
        !matchLater(file.get(), cardOfAt + cardOf.size() * sizeof(std::int32_t), cardCount,
                    replayed, cardOf))
        return std::nullopt;
    return cardOf;
}

void saveMatch(const std::filesystem::path& path, const Header& header,
               std::span<const std::int32_t> cardOf, std::span<const CardIdentity> cards) {
    const auto writeAll = [](int file, std::string_view bytes) {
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
                return writeAll(file, kMagic) &&
                       writeAll(file, bytesOf(std::span<const Header>(&header, 1))) &&
                       writeAll(file, bytesOf(cardOf)) && writeAll(file, bytesOf(cards));
            },
            core::FlushToDisk::No);
    } catch (const core::Exception&) {
        // Only derived: the next open matches the deck again.
    }
}

} // namespace

std::optional<LargeVector<CardIdentity>> keptCardIdentities(const std::filesystem::path& path,
                                                            std::uint64_t fingerprint,
                                                            std::int32_t cardCount) {
    core::FileDescriptor file;
    const std::optional<Header> header = openMatch(path, fingerprint, cardCount, file);
    LargeVector<CardIdentity> cards(static_cast<std::size_t>(cardCount));
    if (!header || !readAt(file.get(), fileSizeFor(*header) - cards.size() * sizeof(CardIdentity),
                           cards.data(), cards.size() * sizeof(CardIdentity)))
        return std::nullopt;
    return cards;
}

// Two bulk hashes instead of two million short ones: on the million-card deck (104 MB, three
// million lines) the fingerprint takes FIXME ms where hashing every card's sides took FIXME ms.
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
                                          const ReplayedHistory& replayed,
                                          const std::filesystem::path& path) {
    const std::int32_t cardCount = cardCountOf(lines);
    if (auto kept = loadMatch(path, fingerprint, cardCount, replayed))
        return std::move(*kept);
    const LargeVector<CardIdentity> cards = cardIdentitiesOf(lines, cardCount);
    LargeVector<std::int32_t> cardOf =
        matchCards(lines, cards, replayed.identities, replayed.carries);
    const Header header{fingerprint, historyKey(replayed, replayed.identities.size()),
                        replayed.identities.size(), static_cast<std::uint64_t>(cardCount)};
    saveMatch(path, header, cardOf, cards);
    return cardOf;
}

} // namespace review
