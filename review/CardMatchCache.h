#pragma once

#include "IdentityReplay.h"
#include "LargeAllocator.h"
#include "core/LineList.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace review {

// The deck card of every replayed identity, as matchCards finds it, kept in path for the next
// open of a deck whose lines have not changed since. Hashing both sides of a million cards and
// matching a million identities to them is most of a cached open; a deck unchanged since the
// last open is known instead by one hash over the bytes it was read from and its line table.
// Identities the history gained since (new lines of a file that grew) are looked for among the
// kept identities of the deck's cards. Anything else (another deck, a line changed, moved, added
// or removed, other carries, other identities, a file cut or foreign) matches the whole deck again
// and keeps the result. Derived only: deleting the file loses nothing.
// fingerprint is linesFingerprint(lines).
LargeVector<std::int32_t> cardsOfReplayed(const core::LineList& lines, std::uint64_t fingerprint,
                                          const ReplayedHistory& replayed,
                                          const std::filesystem::path& path);

// The identities of the deck's cards as kept in path, if kept for lines of this fingerprint.
std::optional<LargeVector<CardIdentity>> keptCardIdentities(const std::filesystem::path& path,
                                                            std::uint64_t fingerprint,
                                                            std::int32_t cardCount);

// One hash of every line's bytes in their order: equal for lines read from the same bytes and not
// changed since, different (but for a 64-bit hash's chance) after any change of a line, of the
// order or of the count.
std::uint64_t linesFingerprint(const core::LineList& lines);

} // namespace review
