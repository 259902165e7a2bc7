#pragma once

#include "Days.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace review {

// A card is known by its content, not by its place: moves, shuffles and memorising change
// nothing. The identity is the pair of the XXH64 hashes of its two sides (the bytes as in the
// deck line, blanks and tabs at the end left out), smaller first, so swapping question and
// answer (英和／和英) changes nothing either.
struct CardIdentity {
    std::uint64_t first = 0;
    std::uint64_t second = 0;

    friend auto operator<=>(const CardIdentity&, const CardIdentity&) = default;
};

std::uint64_t sideHash(std::string_view side);
CardIdentity identityOf(std::string_view question, std::string_view answer);

// 32 lower-case hexadecimal digits: the first hash, then the second.
std::string toHex(const CardIdentity& identity);
std::optional<CardIdentity> identityFromHex(std::string_view hex);
// Lower-case hexadecimal digits (at most 16) as a number.
std::optional<std::uint64_t> hexValue(std::string_view digits);

// Carries a card's history to its new identity when its text was edited in the program: the
// reviews of from count as reviews of to.
struct IdentityCarry {
    Seconds time = 0;
    CardIdentity from;
    CardIdentity to;
};

// What the deck editor did to a card besides changing its text: moved it across the line between
// the unlearned and the learned cards, or deleted it. No review: the schedule, the statistics and
// the fitting never count one; a deck merge reads them to tell what each side did to the card.
enum class CardEventKind : std::uint8_t { Learned, Unlearned, Deleted };

struct CardEvent {
    Seconds time = 0;
    CardIdentity card;
    CardEventKind kind = CardEventKind::Learned;
};

} // namespace review
