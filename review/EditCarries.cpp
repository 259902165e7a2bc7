#include "EditCarries.h"

#include "CardIdentity.h"
#include "History.h"
#include "HistoryLine.h"
#include "HistoryRecording.h"
#include "Schedule.h"
#include "core/DeckLayout.h"

#include <map>
#include <vector>

namespace review {

namespace {

std::size_t lengthWithoutTrailingBlanks(std::string_view side) {
    while (!side.empty() && (side.back() == ' ' || side.back() == '\t'))
        side.remove_suffix(1);
    return side.size();
}

// How many cards of the deck have each of the given identities. Only a card whose two sides
// have the lengths of sides asked about can have one, so only those are hashed: on the
// million-card deck an edited card's carry, counted and written, took 7.5 ms of processor time
// where hashing every card takes 45 ms.
std::map<CardIdentity, std::int32_t> cardsWith(const core::LineList& lines,
                                               std::map<CardIdentity, std::int32_t> counts,
                                               const std::vector<std::size_t>& sideLengths) {
    std::vector<bool> lengthAskedAbout;
    for (const std::size_t length : sideLengths) {
        if (length >= lengthAskedAbout.size())
            lengthAskedAbout.resize(length + 1, false);
        lengthAskedAbout[length] = true;
    }
    const auto mayBe = [&](std::string_view side) {
        const std::size_t length = lengthWithoutTrailingBlanks(side);
        return length < lengthAskedAbout.size() && lengthAskedAbout[length];
    };
    for (std::int32_t card = 0; card < cardCountOf(lines); ++card) {
        const std::string_view question = lines.peek(core::deck_layout::questionLine(card));
        const std::string_view answer = lines.peek(core::deck_layout::answerLine(card));
        if (!mayBe(question) || !mayBe(answer))
            continue;
        if (const auto asked = counts.find(identityOf(question, answer)); asked != counts.end())
            ++asked->second;
    }
    return counts;
}

} // namespace

void carryEditedCards(const std::filesystem::path& deck, const core::LineList& lines,
                      std::span<const EditedCard> edited, Seconds time,
                      const std::string& computer) {
    if (deck.empty() || historyFiles(historyFolderOf(deck)).empty())
        return;
    std::vector<IdentityCarry> carries;
    std::map<CardIdentity, std::int32_t> counts;
    std::vector<std::size_t> sideLengths;
    for (const EditedCard& card : edited) {
        const CardIdentity from = identityOf(card.questionBefore, card.answerBefore);
        const CardIdentity to = identityOf(card.questionAfter, card.answerAfter);
        if (from == to)
            continue;
        carries.push_back({time, from, to});
        counts[from] = 0;
        counts[to] = 0;
        for (const std::string_view side :
             {card.questionBefore, card.answerBefore, card.questionAfter, card.answerAfter})
            sideLengths.push_back(lengthWithoutTrailingBlanks(side));
    }
    if (carries.empty())
        return;
    counts = cardsWith(lines, std::move(counts), sideLengths);
    std::string text;
    for (const IdentityCarry& carry : carries) {
        if (counts[carry.from] != 0 || counts[carry.to] != 1)
            continue;
        if (!text.empty())
            text += '\n';
        text += formatLine(Carry{carry, randomReviewId()});
    }
    if (!text.empty())
        recordInHistory(deck, computer, text);
}

} // namespace review
