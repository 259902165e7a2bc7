#include "CardPairing.h"

#include "CarryChains.h"
#include "review/IdentityTable.h"

#include <algorithm>

namespace app {

namespace {

constexpr std::int32_t kNoCard = CardPairs::kNoCard;
void link(CardPairs& pairs, std::int32_t here, std::int32_t there, Kinship kinship) {
    pairs.partnerOfHere[static_cast<std::size_t>(here)] = there;
    pairs.partnerOfThere[static_cast<std::size_t>(there)] = here;
    pairs.kinshipOfHere[static_cast<std::size_t>(here)] = kinship;
    pairs.kinshipOfThere[static_cast<std::size_t>(there)] =
        kinship == Kinship::EditedHere    ? Kinship::EditedThere
        : kinship == Kinship::EditedThere ? Kinship::EditedHere
                                          : kinship;
}

void pairIdentical(CardPairs& pairs, std::span<const review::CardIdentity> here,
                   std::span<const review::CardIdentity> there) {
    // The cards of there by identity, identical ones chained in their order.
    const auto end = static_cast<std::int32_t>(there.size());
    review::IdentityTable firstOfThere(there.size());
    review::LargeVector<std::int32_t> nextIdentical(there.size());
    constexpr std::int32_t kLookAhead = 8;
    for (std::int32_t card = end - 1; card >= 0; --card) {
        if (card >= kLookAhead)
            firstOfThere.prefetch(there[static_cast<std::size_t>(card - kLookAhead)]);
        std::int32_t& first = firstOfThere.valueFor(there[static_cast<std::size_t>(card)], end);
        nextIdentical[static_cast<std::size_t>(card)] = first;
        first = card;
    }
    for (std::size_t card = 0; card < here.size(); ++card) {
        if (card + kLookAhead < here.size())
            firstOfThere.prefetch(here[card + kLookAhead]);
        const std::int32_t partner = firstOfThere.lookUp(here[card]);
        if (partner == review::IdentityTable::kAbsent || partner == end)
            continue;
        firstOfThere.valueFor(here[card], end) = nextIdentical[static_cast<std::size_t>(partner)];
        link(pairs, static_cast<std::int32_t>(card), partner, Kinship::Same);
    }
}

std::vector<std::int32_t> aloneCards(const review::LargeVector<std::int32_t>& partners) {
    std::vector<std::int32_t> alone;
    for (std::size_t card = 0; card < partners.size(); ++card) {
        if (partners[card] == kNoCard)
            alone.push_back(static_cast<std::int32_t>(card));
    }
    return alone;
}

void pairEdited(CardPairs& pairs, std::span<const review::CardIdentity> here,
                std::span<const review::CardIdentity> there,
                std::span<const review::IdentityCarry> carries) {
    const std::vector<std::int32_t> aloneHere = aloneCards(pairs.partnerOfHere);
    const std::vector<std::int32_t> aloneThere = aloneCards(pairs.partnerOfThere);
    if (aloneHere.empty() || aloneThere.empty())
        return;
    const CarryChains carriesInto(carries);
    // The first card of there alone with each identity, and the first that descends from each
    // earlier text.
    review::IdentityTable thereByIdentity(aloneThere.size());
    review::IdentityTable thereByAncestor(aloneThere.size());
    for (const std::int32_t card : aloneThere) {
        const review::CardIdentity& identity = there[static_cast<std::size_t>(card)];
        thereByIdentity.valueFor(identity, card);
        for (const review::CardIdentity& ancestor : carriesInto.ancestorsOf(identity))
            thereByAncestor.valueFor(ancestor, card);
    }
    const auto free = [&pairs](std::int32_t card) {
        return card != review::IdentityTable::kAbsent &&
               pairs.partnerOfThere[static_cast<std::size_t>(card)] == kNoCard;
    };
    for (const std::int32_t card : aloneHere) {
        const review::CardIdentity& identity = here[static_cast<std::size_t>(card)];
        const std::vector<review::CardIdentity> ancestors = carriesInto.ancestorsOf(identity);
        // An earlier text of this card is the other side's: edited here, unless the texts went
        // round a ring and the other side's came last.
        std::int32_t partner = kNoCard;
        for (const review::CardIdentity& ancestor : ancestors) {
            if (const std::int32_t candidate = thereByIdentity.lookUp(ancestor); free(candidate)) {
                partner = candidate;
                break;
            }
        }
        if (partner != kNoCard) {
            const review::CardIdentity& other = there[static_cast<std::size_t>(partner)];
            const auto otherAncestors = carriesInto.ancestorsOf(other);
            const bool ring = std::find(otherAncestors.begin(), otherAncestors.end(), identity) !=
                              otherAncestors.end();
            link(pairs, card, partner,
                 ring && carriesInto.lastCarryInto(other) > carriesInto.lastCarryInto(identity)
                     ? Kinship::EditedThere
                     : Kinship::EditedHere);
            continue;
        }
        // This card's text is an earlier text of the other side's.
        if (const std::int32_t candidate = thereByAncestor.lookUp(identity); free(candidate)) {
            link(pairs, card, candidate, Kinship::EditedThere);
            continue;
        }
        for (const review::CardIdentity& ancestor : ancestors) {
            if (const std::int32_t candidate = thereByAncestor.lookUp(ancestor); free(candidate)) {
                link(pairs, card, candidate, Kinship::EditedOnBoth);
                break;
            }
        }
    }
}

} // namespace

CardPairs pairCards(std::span<const review::CardIdentity> here,
                    std::span<const review::CardIdentity> there,
                    std::span<const review::IdentityCarry> carries) {
    CardPairs pairs;
    pairs.partnerOfHere.assign(here.size(), kNoCard);
    pairs.partnerOfThere.assign(there.size(), kNoCard);
    pairs.kinshipOfHere.assign(here.size(), Kinship::Alone);
    pairs.kinshipOfThere.assign(there.size(), Kinship::Alone);
    pairIdentical(pairs, here, there);
    if (!carries.empty())
        pairEdited(pairs, here, there, carries);
    return pairs;
}

} // namespace app
