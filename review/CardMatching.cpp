#include "CardMatching.h"

#include "IdentityTable.h"

#include <map>
#include <optional>

namespace review {

namespace {

constexpr std::int32_t kNoCard = -1;
constexpr std::int32_t kSharedSide = -2;
// How many lookups ahead a slot is asked for, so that the cache misses of a million cards
// overlap: on the shared development machine a cached open of a million cards took 0.29 to
// 0.37 s with it and 0.35 to 0.54 s without.
constexpr std::int32_t kLookAhead = 16;
// Carries can form loops (a card edited and edited back); a chain longer than this is one.
constexpr int kLongestCarryChain = 64;

std::string_view questionOf(const core::LineList& lines, std::int32_t card) {
    return lines.peek(3 + 3 * card);
}
std::string_view answerOf(const core::LineList& lines, std::int32_t card) {
    return lines.peek(4 + 3 * card);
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
    const std::int32_t first = deck.bySide(identity.first);
    const std::int32_t second = deck.bySide(identity.second);
    if (first != kNoCard && second != kNoCard && first != second)
        return kNoCard; // each side now stands on another card: which one was it?
    return first != kNoCard ? first : second;
}

} // namespace

LargeVector<CardIdentity> cardIdentitiesOf(const core::LineList& lines, std::int32_t cardCount) {
    LargeVector<CardIdentity> identities(static_cast<std::size_t>(cardCount));
    for (std::int32_t card = 0; card < cardCount; ++card)
        identities[card] = identityOf(questionOf(lines, card), answerOf(lines, card));
    return identities;
}

LargeVector<std::int32_t> matchCards(const core::LineList& lines, std::int32_t cardCount,
                                     std::span<const CardIdentity> identities,
                                     const std::vector<IdentityCarry>& carries) {
    return matchCards(lines, cardIdentitiesOf(lines, cardCount), identities, carries);
}

LargeVector<std::int32_t> matchCards(const core::LineList& lines,
                                     std::span<const CardIdentity> cardIdentities,
                                     std::span<const CardIdentity> identities,
                                     const std::vector<IdentityCarry>& carries) {
    DeckCards deck(lines, cardIdentities);
    // The later carry of the same identity wins: the carries come in the order of time.
    std::map<CardIdentity, CardIdentity> carried;
    for (const IdentityCarry& carry : carries)
        carried[carry.from] = carry.to;
    LargeVector<std::int32_t> cardOf(identities.size(), kNoCard);
    for (std::size_t i = 0; i < cardOf.size(); ++i) {
        if (i + kLookAhead < cardOf.size())
            deck.prefetch(identities[i + kLookAhead]);
        const CardIdentity& identity = identities[i];
        std::int32_t card = deck.exact(identity);
        if (card == kNoCard)
            card = followCarries(carried, deck, identity);
        if (card == kNoCard)
            card = byUnchangedSide(deck, identity);
        cardOf[i] = card;
    }
    return cardOf;
}

} // namespace review
