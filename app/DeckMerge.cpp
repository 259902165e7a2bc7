#include "DeckMerge.h"

#include "CardPairing.h"
#include "CarryChains.h"
#include "LatestReviews.h"
#include "core/Decimal.h"
#include "core/DeckLayout.h"
#include "review/CardMatching.h"
#include "review/IdentityTable.h"

#include <algorithm>

namespace app {

namespace {

namespace layout = core::deck_layout;
using Kind = MergeDifference::Kind;

std::int32_t unlearnedCountOf(const core::LineList& lines) {
    return std::clamp(core::parseDecimal(lines.peek(layout::kCountLine)), 0,
                      layout::cardCount(lines.count()));
}

std::string_view questionOf(const core::LineList& lines, std::int32_t card) {
    return lines.peek(layout::lineOfCell(card, 0));
}

std::string_view explanationOf(const core::LineList& lines, std::int32_t card) {
    return lines.peek(layout::lineOfCell(card, 2));
}

// One side's cards, who is learned there, and who is in the merge.
struct Side {
    const core::LineList& lines;
    std::int32_t cards = 0;
    std::int32_t unlearned = 0;
    review::LargeVector<review::CardIdentity> identities;

    explicit Side(const core::LineList& deckLines)
        : lines(deckLines)
        , cards(layout::cardCount(deckLines.count()))
        , unlearned(unlearnedCountOf(deckLines))
        , identities(review::cardIdentitiesOf(deckLines, cards)) {}

    bool learned(std::int32_t card) const { return card >= unlearned; }
};

// What the history says of the cards the merge must decide. Whether the cards of a pair the two
// sides disagree on are learned: the last review or move in the editor of the card decides, a
// lapse or a move to the unlearned cards unlearning it; with neither, learned on either side
// stays learned. An edited card's reviews are those of its every text: its last review may be of
// a text between the two sides' (edited twice, reviewed in between). And whether a card one side
// lacks was deleted there: its deletion in the editor, of its text or an earlier one, came after
// its every review, move and edit.
class HistoryVerdicts {
public:
    HistoryVerdicts(const Side& here, const Side& there, const CardPairs& pairs,
                    const review::MergedHistory& history)
        : chains_(history.carries)
        , latest_(history, wanted(here, there, pairs)) {}

    bool learned(const review::CardIdentity& hereCard,
                 const review::CardIdentity& thereCard) const {
        std::optional<LatestReviews::Last> last;
        for (const review::CardIdentity& text : textsOf(hereCard, thereCard)) {
            const auto other = latest_.of(text).last;
            if (other && (!last || other->laterThan(*last)))
                last = other;
        }
        return !last || last->learned;
    }

    // Of a card one side has alone. At the same second as anything else done to it, kept.
    bool deleted(const review::CardIdentity& card) const {
        review::Seconds deletedAt = 0;
        review::Seconds lastDone = 0;
        for (const review::CardIdentity& text : textsOf(card)) {
            const LatestReviews::Of of = latest_.of(text);
            deletedAt = std::max(deletedAt, of.deleted);
            lastDone =
                std::max({lastDone, of.last ? of.last->time : 0, chains_.lastCarryInto(text)});
        }
        return deletedAt > lastDone;
    }

    static bool disagree(const Side& here, const Side& there, const CardPairs& pairs,
                         std::int32_t card) {
        const std::int32_t partner = pairs.partnerOfHere[static_cast<std::size_t>(card)];
        return partner != CardPairs::kNoCard &&
               pairs.kinshipOfHere[static_cast<std::size_t>(card)] != Kinship::EditedOnBoth &&
               here.learned(card) != there.learned(partner);
    }

private:
    std::vector<review::CardIdentity> textsOf(const review::CardIdentity& card) const {
        std::vector<review::CardIdentity> texts{card};
        const auto ancestors = chains_.ancestorsOf(card);
        texts.insert(texts.end(), ancestors.begin(), ancestors.end());
        return texts;
    }

    std::vector<review::CardIdentity> textsOf(const review::CardIdentity& hereCard,
                                              const review::CardIdentity& thereCard) const {
        if (thereCard == hereCard)
            return {hereCard};
        std::vector<review::CardIdentity> texts = textsOf(hereCard);
        const auto thereTexts = textsOf(thereCard);
        texts.insert(texts.end(), thereTexts.begin(), thereTexts.end());
        return texts;
    }

    std::vector<review::CardIdentity> wanted(const Side& here, const Side& there,
                                             const CardPairs& pairs) const {
        std::vector<review::CardIdentity> cards;
        const auto want = [&cards](const std::vector<review::CardIdentity>& texts) {
            cards.insert(cards.end(), texts.begin(), texts.end());
        };
        for (std::int32_t card = 0; card < here.cards; ++card) {
            const review::CardIdentity& identity = here.identities[static_cast<std::size_t>(card)];
            if (pairs.kinshipOfHere[static_cast<std::size_t>(card)] == Kinship::Alone)
                want(textsOf(identity));
            else if (disagree(here, there, pairs, card))
                want(textsOf(identity, there.identities[static_cast<std::size_t>(
                                           pairs.partnerOfHere[static_cast<std::size_t>(card)])]));
        }
        for (std::int32_t card = 0; card < there.cards; ++card) {
            if (pairs.kinshipOfThere[static_cast<std::size_t>(card)] == Kinship::Alone)
                want(textsOf(there.identities[static_cast<std::size_t>(card)]));
        }
        return cards;
    }

    CarryChains chains_;
    LatestReviews latest_;
};

class Merger {
public:
    Merger(MergeSide here, MergeSide there, const review::MergedHistory& history,
           const BothEditedChoices& choices)
        : here_(here.lines)
        , there_(there.lines)
        , pairs_(pairCards(here_.identities, there_.identities, history.carries))
        , hereEncoding_(here.encoding)
        , thereEncoding_(there.encoding)
        , choices_(choices) {
        const HistoryVerdicts verdicts(here_, there_, pairs_, history);
        mergedLearned_.resize(static_cast<std::size_t>(here_.cards));
        deletedHere_.resize(static_cast<std::size_t>(here_.cards));
        deletedThere_.resize(static_cast<std::size_t>(there_.cards));
        for (std::int32_t card = 0; card < here_.cards; ++card) {
            if (pairs_.kinshipOfHere[static_cast<std::size_t>(card)] == Kinship::Alone)
                deletedHere_[static_cast<std::size_t>(card)] =
                    verdicts.deleted(here_.identities[static_cast<std::size_t>(card)]);
            mergedLearned_[static_cast<std::size_t>(card)] =
                HistoryVerdicts::disagree(here_, there_, pairs_, card)
                    ? verdicts.learned(
                          here_.identities[static_cast<std::size_t>(card)],
                          there_.identities[static_cast<std::size_t>(pairs_.partnerOfHere[card])])
                    : here_.learned(card);
        }
        for (std::int32_t card = 0; card < there_.cards; ++card) {
            if (pairs_.kinshipOfThere[static_cast<std::size_t>(card)] == Kinship::Alone)
                deletedThere_[static_cast<std::size_t>(card)] =
                    verdicts.deleted(there_.identities[static_cast<std::size_t>(card)]);
        }
    }

    DeckMerge merge() {
        DeckMerge result;
        listHeader(result);
        for (std::int32_t card = 0; card < here_.cards; ++card)
            listCard(result, card);
        for (std::int32_t card = 0; card < there_.cards; ++card) {
            if (pairs_.kinshipOfThere[static_cast<std::size_t>(card)] != Kinship::Alone)
                continue;
            const bool deleted = deletedThere_[static_cast<std::size_t>(card)] != 0;
            result.differences.push_back({deleted ? Kind::DeletedHere : Kind::OnlyThere,
                                          std::nullopt,
                                          card,
                                          std::string(questionOf(there_.lines, card)),
                                          {}});
            ++(deleted ? result.counts.deleted : result.counts.added);
        }
        layOut(result);
        return result;
    }

private:
    bool learned(std::int32_t card) const { return mergedLearned_[static_cast<std::size_t>(card)]; }
    bool kept(std::int32_t card) const { return deletedHere_[static_cast<std::size_t>(card)] == 0; }

    BothEditedChoice choiceFor(std::int32_t hereCard) const {
        const auto chosen = choices_.find(hereCard);
        return chosen == choices_.end() ? BothEditedChoice::KeepBoth : chosen->second;
    }

    // The copy's cards that join the deck: those only it has, unless deleted here, and its
    // versions of cards edited on both sides where both are kept.
    bool joins(std::int32_t thereCard) const {
        const Kinship kinship = pairs_.kinshipOfThere[static_cast<std::size_t>(thereCard)];
        return (kinship == Kinship::Alone &&
                deletedThere_[static_cast<std::size_t>(thereCard)] == 0) ||
               (kinship == Kinship::EditedOnBoth &&
                choiceFor(pairs_.partnerOfThere[static_cast<std::size_t>(thereCard)]) ==
                    BothEditedChoice::KeepBoth);
    }

    // This deck's cards that take the copy's text in their place.
    bool takesTextThere(std::int32_t hereCard) const {
        const Kinship kinship = pairs_.kinshipOfHere[static_cast<std::size_t>(hereCard)];
        return kinship == Kinship::EditedThere ||
               (kinship == Kinship::EditedOnBoth &&
                choiceFor(hereCard) == BothEditedChoice::KeepThere);
    }

    void listHeader(DeckMerge& result) const {
        const auto headerLine = [&](Kind kind, std::int32_t line) {
            if (here_.lines.peek(line) != there_.lines.peek(line))
                result.differences.push_back({kind, std::nullopt, std::nullopt,
                                              std::string(here_.lines.peek(line)),
                                              std::string(there_.lines.peek(line))});
        };
        headerLine(Kind::Title, layout::kTitleLine);
        headerLine(Kind::FontSize, layout::kFontSizeLine);
        if (hereEncoding_ != thereEncoding_)
            result.differences.push_back({Kind::Encoding, std::nullopt, std::nullopt,
                                          std::string(core::encodingName(hereEncoding_)),
                                          std::string(core::encodingName(thereEncoding_))});
    }

    void listCard(DeckMerge& result, std::int32_t card) const {
        const std::int32_t partner = pairs_.partnerOfHere[static_cast<std::size_t>(card)];
        const Kinship kinship = pairs_.kinshipOfHere[static_cast<std::size_t>(card)];
        const auto add = [&](Kind kind, bool withTextThere) {
            result.differences.push_back(
                {kind, card, partner == CardPairs::kNoCard ? std::nullopt : std::optional(partner),
                 std::string(questionOf(here_.lines, card)),
                 withTextThere ? std::string(questionOf(there_.lines, partner)) : std::string()});
        };
        if (kinship == Kinship::Alone) {
            if (kept(card)) {
                add(Kind::OnlyHere, false);
                ++result.counts.onlyHere;
            } else {
                add(Kind::DeletedThere, false);
                ++result.counts.deleted;
            }
            return;
        }
        if (kinship == Kinship::EditedOnBoth) {
            add(Kind::EditedOnBoth, true);
            ++result.counts.inQuestion;
            return;
        }
        bool alike = true;
        if (kinship == Kinship::EditedHere || kinship == Kinship::EditedThere) {
            add(kinship == Kinship::EditedHere ? Kind::EditedHere : Kind::EditedThere, true);
            ++result.counts.edited;
            alike = false;
        } else if (explanationOf(here_.lines, card) != explanationOf(there_.lines, partner)) {
            add(Kind::ExplanationDiffers, false);
            alike = false;
        }
        if (here_.learned(card) != there_.learned(partner)) {
            alike = false;
            if (learned(card) == here_.learned(card)) {
                add(learned(card) ? Kind::LearnedHere : Kind::LapsedHere, false);
            } else if (learned(card)) {
                add(Kind::LearnedThere, false);
                ++result.counts.learnedThere;
            } else {
                add(Kind::LapsedThere, false);
                ++result.counts.lapsedThere;
            }
        }
        if (alike)
            ++result.counts.same;
    }

    // The merged lines: this deck's cards by where the merge puts them, the copy's that join
    // behind each part, this deck's header with the new count.
    void layOut(DeckMerge& result) const {
        std::vector<std::int32_t> order;
        order.reserve(static_cast<std::size_t>(here_.cards));
        for (std::int32_t card = 0; card < here_.cards; ++card) {
            if (kept(card) && !learned(card))
                order.push_back(card);
        }
        const auto unlearnedHere = static_cast<std::int32_t>(order.size());
        // Cards learned by the merge go behind those already learned here, where 記憶完了 puts
        // a card; cards unlearned by it already stand behind this deck's unlearned ones, where
        // もう一度 puts one.
        for (const bool alreadyLearned : {true, false}) {
            for (std::int32_t card = 0; card < here_.cards; ++card) {
                if (kept(card) && learned(card) && here_.learned(card) == alreadyLearned)
                    order.push_back(card);
            }
        }
        // Cards deleted there go last, to be cut off together.
        const auto keptHere = static_cast<std::int32_t>(order.size());
        for (std::int32_t card = 0; card < here_.cards; ++card) {
            if (!kept(card))
                order.push_back(card);
        }
        std::vector<core::Text> joiningUnlearned;
        std::vector<core::Text> joiningLearned;
        for (std::int32_t card = 0; card < there_.cards; ++card) {
            if (!joins(card))
                continue;
            auto& joining = there_.learned(card) ? joiningLearned : joiningUnlearned;
            for (std::int32_t column = 0; column < layout::kLinesPerCard; ++column)
                joining.push_back(there_.lines.get(layout::lineOfCell(card, column)));
        }

        result.lines = here_.lines;
        bool reordered = false;
        for (std::size_t place = 0; place < order.size() && !reordered; ++place)
            reordered = order[place] != static_cast<std::int32_t>(place);
        if (reordered)
            result.lines.reorder(layout::kHeaderLines, layout::kLinesPerCard, order);
        const std::int32_t deleted = here_.cards - keptHere;
        if (deleted > 0)
            result.lines.remove(layout::firstLineOfCard(keptHere), deleted * layout::kLinesPerCard);
        bool edited = false;
        for (std::size_t place = 0; place < static_cast<std::size_t>(keptHere); ++place) {
            const std::int32_t card = order[place];
            if (!takesTextThere(card))
                continue;
            const std::int32_t partner = pairs_.partnerOfHere[static_cast<std::size_t>(card)];
            for (std::int32_t column = 0; column < layout::kLinesPerCard; ++column)
                result.lines.put(layout::lineOfCell(static_cast<std::int32_t>(place), column),
                                 there_.lines.get(layout::lineOfCell(partner, column)));
            edited = true;
        }
        result.lines.insert(result.lines.count(), joiningLearned);
        result.lines.insert(layout::firstLineOfCard(unlearnedHere), joiningUnlearned);
        const auto unlearned = static_cast<std::int32_t>(unlearnedHere + joiningUnlearned.size() /
                                                                             layout::kLinesPerCard);
        const bool recounted = unlearned != here_.unlearned;
        if (recounted)
            result.lines.put(layout::kCountLine, core::Text(core::formatDecimal(unlearned)));
        result.changed = reordered || deleted > 0 || edited || recounted ||
                         !joiningLearned.empty() || !joiningUnlearned.empty();
    }

    Side here_;
    Side there_;
    CardPairs pairs_;
    core::TextEncoding hereEncoding_;
    core::TextEncoding thereEncoding_;
    const BothEditedChoices& choices_;
    review::LargeVector<std::uint8_t> mergedLearned_;
    // Cards one side has alone that the history shows deleted in the editor on the other.
    review::LargeVector<std::uint8_t> deletedHere_;
    review::LargeVector<std::uint8_t> deletedThere_;
};

} // namespace

DeckMerge mergeDecks(MergeSide here, MergeSide there, const review::MergedHistory& history,
                     const BothEditedChoices& choices) {
    return Merger(here, there, history, choices).merge();
}

bool shareCards(const core::LineList& here, const core::LineList& there) {
    const std::int32_t thereCards = layout::cardCount(there.count());
    review::IdentityTable thereCardsByIdentity(static_cast<std::size_t>(thereCards));
    for (std::int32_t card = 0; card < thereCards; ++card)
        thereCardsByIdentity.valueFor(review::identityOf(there.peek(layout::lineOfCell(card, 0)),
                                                         there.peek(layout::lineOfCell(card, 1))),
                                      card);
    const std::int32_t hereCards = layout::cardCount(here.count());
    for (std::int32_t card = 0; card < hereCards; ++card) {
        if (thereCardsByIdentity.lookUp(review::identityOf(
                here.peek(layout::lineOfCell(card, 0)), here.peek(layout::lineOfCell(card, 1)))) !=
            review::IdentityTable::kAbsent)
            return true;
    }
    return false;
}

} // namespace app
