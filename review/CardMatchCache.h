#pragma once

#include "DeckFolder.h"
#include "IdentityReplay.h"
#include "LargeAllocator.h"
#include "core/FileDescriptor.h"
#include "core/LineList.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace review {

// The deck card of every replayed identity, as matchCards finds it, kept in path for the next
// open of a deck whose lines have not changed since. Hashing both sides of a million cards and
// matching a million identities to them was most of a cached open; a deck unchanged since the
// last open is known instead by one hash over the bytes it was read from and its line table (on
// the million-card deck a cached open from the replayed history came to 2.2 times the drill's
// load with it, 3.8 without). Identities the history gained since (new lines of a file that grew)
// are looked for among the kept cards. Anything else (another deck, a line changed, moved, added
// or removed, other carries, other identities, a file cut or foreign, a deck alone in its folder
// or not) matches the whole deck again and keeps the result. Derived only: deleting the file
// loses nothing. fingerprint is linesFingerprint(lines), or one made from it.
LargeVector<std::int32_t> cardsOfReplayed(const core::LineList& lines, std::uint64_t fingerprint,
                                          DeckFolder folder, const ReplayedHistory& replayed,
                                          const std::filesystem::path& path);

// The deck's cards by identity, as kept with the match in path for lines of a fingerprint: a
// table sorted by identity and searched in the file, so that looking up a day's new identities
// reads a few dozen entries of it instead of 16 bytes a card: after a grade, a cached open of the
// million-card deck came to 1.3 times the drill's load with it and 2.0 reading them all.
class KeptCards {
public:
    static std::optional<KeptCards> open(const std::filesystem::path& path,
                                         std::uint64_t fingerprint, std::int32_t cardCount);

    // The first card with the identity, -1 for none.
    std::int32_t firstWith(const CardIdentity& identity) const;

private:
    KeptCards() = default;

    core::FileDescriptor file_;
    std::size_t tableAt_ = 0;
    std::size_t count_ = 0;
};

// One hash of every line's bytes in their order: equal for lines read from the same bytes and not
// changed since, different (but for a 64-bit hash's chance) after any change of a line, of the
// order or of the count.
std::uint64_t linesFingerprint(const core::LineList& lines);

} // namespace review
