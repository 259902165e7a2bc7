#include "CardMatching.h"

#include "IdentityTable.h"
#include "Schedule.h"
#include "core/DeckLayout.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace review {

namespace {

constexpr std::int32_t kNoCard = -1;
constexpr std::int32_t kSharedSide = -2;
// How many lookups ahead a slot is asked for, so that the cache misses of a million cards
// overlap: a cached open of them takes a sixth less time (README, Benchmarks).
constexpr std::int32_t kLookAhead = 16;
// Carries can form loops (a card edited and edited back); a chain longer than this is one.
constexpr int kLongestCarryChain = 64;

std::string_view questionOf(const core::LineList& lines, std::int32_t card) {
    return lines.peek(core::deck_layout::questionLine(card));
}
std::string_view answerOf(const core::LineList& lines, std::int32_t card) {
    return lines.peek(core::deck_layout::answerLine(card));
}

class DeckCards {
public:
    DeckCards(const core::LineList& lines, std::span<const CardIdentity> identities)
        : lines_(lines)
        , cardCount_(static_cast<std::int32_t>(identities.size()))
        , exact_(identities.size()) {
        for (std::int32_t card = 0; card < cardCount_; ++card) {
            if (card + kLookAhead < cardCount_)
                exact_.prefetch(identities[card + kLookAhead]);
            exact_.valueFor(identities[card], card);
        }
    }

    std::int32_t exact(const CardIdentity& identity) const { return exact_.lookUp(identity); }
    void prefetch(const CardIdentity& identity) const { exact_.prefetch(identity); }

    // Built only when some review is not matched exactly, which an ordinary deck never needs.
    std::int32_t bySide(std::uint64_t side) {
        if (!sides_) {
            sides_.emplace(static_cast<std::size_t>(cardCount_) * 2);
            for (std::int32_t card = 0; card < cardCount_; ++card) {
                addSide(sideHash(questionOf(lines_, card)), card);
                addSide(sideHash(answerOf(lines_, card)), card);
            }
        }
        const std::int32_t card = sides_->lookUp({side, 0});
        return card == kSharedSide ? kNoCard : card;
    }

private:
    void addSide(std::uint64_t side, std::int32_t card) {
        std::int32_t& value = sides_->valueFor({side, 0}, card);
        if (value != card)
            value = kSharedSide;
    }

    const core::LineList& lines_;
    std::int32_t cardCount_;
    IdentityTable exact_;
    std::optional<IdentityTable> sides_;
};

std::int32_t followCarries(const std::map<CardIdentity, CardIdentity>& carries,
                           const DeckCards& deck, CardIdentity identity) {
    for (int step = 0; step < kLongestCarryChain; ++step) {
        const auto next = carries.find(identity);
        if (next == carries.end())
            return kNoCard;
        identity = next->second;
        const std::int32_t card = deck.exact(identity);
        if (card != kNoCard)
            return card;
    }
    return kNoCard;
}

std::int32_t byUnchangedSide(DeckCards& deck, const CardIdentity& identity) {
    // An empty side tells nothing of the card it stood on.
    static const std::uint64_t kEmptySide = sideHash({});
    const std::int32_t first = identity.first == kEmptySide ? kNoCard : deck.bySide(identity.first);
    const std::int32_t second =
        identity.second == kEmptySide ? kNoCard : deck.bySide(identity.second);
    if (first != kNoCard && second != kNoCard && first != second)
        return kNoCard; // each side now stands on another card: which one was it?
    return first != kNoCard ? first : second;
}

// When an identity's reviews were, as far as the history at hand tells.
struct ReviewSpan {
    std::uint32_t count = 0;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

// The exact and carried matches, then, in a deck alone in its folder, the cards edited outside
// the program. spanOf(i) gives the reviews of identity i; it is asked only when a card is looked
// for by one side, which an ordinary deck never needs.
template <typename SpanOf>
LargeVector<std::int32_t>
match(const core::LineList& lines, std::span<const CardIdentity> cardIdentities,
      std::span<const CardIdentity> identities, const std::vector<IdentityCarry>& carries,
      DeckFolder folder, SpanOf&& spanOf) {
    DeckCards deck(lines, cardIdentities);
    // The later carry of the same identity wins: the carries come in the order of time.
    std::map<CardIdentity, CardIdentity> carried;
    for (const IdentityCarry& carry : carries)
        carried[carry.from] = carry.to;
    LargeVector<std::int32_t> cardOf(identities.size(), kNoCard);
    bool anyUnmatched = false;
    for (std::size_t i = 0; i < cardOf.size(); ++i) {
        if (i + kLookAhead < cardOf.size())
            deck.prefetch(identities[i + kLookAhead]);
        const CardIdentity& identity = identities[i];
        std::int32_t card = deck.exact(identity);
        if (card == kNoCard)
            card = followCarries(carried, deck, identity);
        cardOf[i] = card;
        anyUnmatched = anyUnmatched || card == kNoCard;
    }
    if (folder != DeckFolder::DeckAlone || !anyUnmatched)
        return cardOf;

    struct Claim {
        std::size_t identity;
        std::int32_t card;
    };
    std::vector<Claim> claims;
    for (std::size_t i = 0; i < cardOf.size(); ++i) {
        if (cardOf[i] != kNoCard || spanOf(i).count == 0)
            continue;
        if (const std::int32_t card = byUnchangedSide(deck, identities[i]); card != kNoCard)
            claims.push_back({i, card});
    }
    if (claims.empty())
        return cardOf;
    struct Claimed {
        int claimants = 0;
        std::uint32_t ownHistoryBegan = std::numeric_limits<std::uint32_t>::max();
        bool hasOwnHistory = false;
    };
    std::unordered_map<std::int32_t, Claimed> claimed;
    for (const Claim& claim : claims)
        ++claimed[claim.card].claimants;
    for (std::size_t i = 0; i < cardOf.size(); ++i) {
        if (cardOf[i] == kNoCard)
            continue;
        const auto card = claimed.find(cardOf[i]);
        if (card == claimed.end())
            continue;
        if (const ReviewSpan span = spanOf(i); span.count > 0) {
            card->second.hasOwnHistory = true;
            card->second.ownHistoryBegan = std::min(card->second.ownHistoryBegan, span.first);
        }
    }
    for (const Claim& claim : claims) {
        const Claimed& card = claimed[claim.card];
        if (card.claimants == 1 &&
            (!card.hasOwnHistory || card.ownHistoryBegan > spanOf(claim.identity).last))
            cardOf[claim.identity] = claim.card;
    }
    return cardOf;
}

} // namespace

LargeVector<CardIdentity> cardIdentitiesOf(const core::LineList& lines, std::int32_t cardCount) {
    LargeVector<CardIdentity> identities(static_cast<std::size_t>(cardCount));
    for (std::int32_t card = 0; card < cardCount; ++card)
        identities[card] = identityOf(questionOf(lines, card), answerOf(lines, card));
    return identities;
}

LargeVector<std::int32_t> matchCards(const core::LineList& lines, const MergedHistory& history,
                                     DeckFolder folder) {
    std::vector<ReviewSpan> spans;
    const auto spanOf = [&](std::size_t identity) {
        if (spans.empty()) {
            spans.resize(history.identities.size());
            // The reviews come in the order of time: an identity's first is met first.
            for (const MergedHistory::Entry& entry : history.reviews) {
                ReviewSpan& span = spans[static_cast<std::size_t>(entry.identity())];
                if (span.count++ == 0)
                    span.first = entry.time;
                span.last = entry.time;
            }
        }
        return spans[identity];
    };
    return match(lines, cardIdentitiesOf(lines, cardCountOf(lines)), history.identities,
                 history.carries, folder, spanOf);
}

LargeVector<std::int32_t> matchCards(const core::LineList& lines,
                                     std::span<const CardIdentity> cardIdentities,
                                     const ReplayedHistory& replayed, DeckFolder folder) {
    // Only the last review's time is kept: the first is taken to be as late as that.
    const auto spanOf = [&](std::size_t identity) {
        const IdentityMemory& memory = replayed.memories[identity];
        return ReviewSpan{memory.reviews, memory.memory.lastReview, memory.memory.lastReview};
    };
    return match(lines, cardIdentities, replayed.identities, replayed.carries, folder, spanOf);
}

} // namespace review
