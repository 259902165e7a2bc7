#pragma once

// Two computers that start from one deck and each work on a copy of it, as a learner with a
// desktop and a laptop does before the sync tool meets them: 記憶完了 in the drill, grades and
// もう一度 in the review, edits, new cards, moves across the unlearned count and deletions in the
// editor, each writing the history lines those windows write. What each did is remembered card by
// card, so a merge of the two copies can be held against it. Shared by the merge's tests and its
// fuzz target.

#include "app/DeckMerge.h"
#include "core/Decimal.h"
#include "core/DeckLayout.h"
#include "review/CardIdentity.h"
#include "review/History.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app_testing {

class TwoComputers {
public:
    static constexpr int kSides = 2;

    // A deck of cards cards, the first unlearned of them unlearned; the learned ones were
    // memorised on one of the computers before the copies parted.
    TwoComputers(int cards, int unlearned) {
        Deck base;
        base.unlearned = std::clamp(unlearned, 0, cards);
        for (int card = 0; card < cards; ++card) {
            base.cards.push_back(newCard());
            if (card >= base.unlearned)
                record(base.cards.back(), review::Grade::Good);
        }
        for (Deck& side : sides_)
            side = base;
    }

    // The actions, each on one side, on the card pick names among those it may take (counted
    // round); one with no card to take does nothing.
    void memorise(int side, unsigned pick) {
        Deck& deck = sides_[side];
        if (deck.unlearned == 0)
            return;
        const auto place =
            static_cast<std::ptrdiff_t>(pick % static_cast<unsigned>(deck.unlearned));
        const Card card = deck.cards[static_cast<std::size_t>(place)];
        deck.cards.erase(deck.cards.begin() + place);
        deck.cards.push_back(card);
        --deck.unlearned;
        record(card, review::Grade::Good);
    }
    void lapse(int side, unsigned pick) {
        Deck& deck = sides_[side];
        const int learned = static_cast<int>(deck.cards.size()) - deck.unlearned;
        if (learned == 0)
            return;
        const auto place = deck.unlearned + static_cast<int>(pick % static_cast<unsigned>(learned));
        const Card card = deck.cards[static_cast<std::size_t>(place)];
        deck.cards.erase(deck.cards.begin() + place);
        deck.cards.insert(deck.cards.begin() + deck.unlearned, card);
        ++deck.unlearned;
        record(card, review::Grade::Again);
    }
    void review(int side, unsigned pick, review::Grade grade) {
        Deck& deck = sides_[side];
        const int learned = static_cast<int>(deck.cards.size()) - deck.unlearned;
        if (learned == 0 || grade == review::Grade::Again)
            return;
        record(deck.cards[static_cast<std::size_t>(deck.unlearned) +
                          pick % static_cast<unsigned>(learned)],
               grade);
    }
    // The editor's change of a question, with its carry line.
    void edit(int side, unsigned pick) {
        Deck& deck = sides_[side];
        if (deck.cards.empty())
            return;
        Card& card = deck.cards[pick % deck.cards.size()];
        const review::CardIdentity before = identityOf(card);
        card.question += "~" + std::to_string(++texts_);
        history_.carries.push_back({++clock_, before, identityOf(card)});
        lastEdit_[card.lineage] = clock_;
        editedOn_[card.lineage].insert(side);
    }
    // The editor's move of a card to the other side of the unlearned count, with its event line.
    void moveInEditor(int side, unsigned pick) {
        const auto taken = takeOut(side, pick);
        if (!taken)
            return;
        const auto& [card, wasUnlearned] = *taken;
        Deck& deck = sides_[side];
        if (wasUnlearned)
            deck.cards.push_back(card);
        else
            deck.cards.insert(deck.cards.begin() + deck.unlearned++, card);
        history_.events.push_back(
            {++clock_, identityOf(card),
             wasUnlearned ? review::CardEventKind::Learned : review::CardEventKind::Unlearned});
        lastEvent_[card.lineage] = {clock_, wasUnlearned};
    }
    // The editor's deletion of a card, with its event line.
    void remove(int side, unsigned pick) {
        const auto taken = takeOut(side, pick);
        if (!taken)
            return;
        const Card& card = taken->first;
        history_.events.push_back({++clock_, identityOf(card), review::CardEventKind::Deleted});
        deleted_[side][card.lineage] = {clock_, card.question};
    }
    // The editor's new card, at the end of the unlearned ones.
    void add(int side) {
        Deck& deck = sides_[side];
        deck.cards.insert(deck.cards.begin() + deck.unlearned, newCard());
        ++deck.unlearned;
    }

    core::LineList lines(int side) const {
        const Deck& deck = sides_[side];
        core::LineList lines;
        lines.append(core::Text("英語 " + std::to_string(side)));
        lines.append(core::Text(std::to_string(deck.unlearned)));
        lines.append(core::Text("12"));
        for (const Card& card : deck.cards) {
            lines.append(core::Text(card.question));
            lines.append(core::Text(card.answer));
            lines.append(core::Text("e" + std::to_string(card.lineage)));
        }
        return lines;
    }
    const review::MergedHistory& history() const { return history_; }

    // What a merge of side here with side there broke of what the two did, one sentence each:
    // every card of either side is in it, once, with the newer text where one side edited it
    // and both texts where both did, learned as the last review or editor move of it says (or as
    // its side has it, where none was made since the copies parted, or only one side has it);
    // but for a card one side has alone that the other deleted (its text then, or an earlier
    // one) after the last thing done to it, which is in it no more.
    std::vector<std::string> brokenPromises(int here, const app::DeckMerge& merge) const {
        std::vector<std::string> broken;
        std::map<review::CardIdentity, std::vector<bool>> merged = cardsOf(merge.lines);
        const auto expect = [&](const review::CardIdentity& identity, bool learned,
                                const std::string& what) {
            auto found = merged.find(identity);
            if (found == merged.end() || found->second.empty()) {
                broken.push_back(what + ": missing");
                return;
            }
            const auto copy = std::find(found->second.begin(), found->second.end(), learned);
            if (copy == found->second.end()) {
                broken.push_back(what + (learned ? ": not learned" : ": learned"));
                found->second.pop_back();
                return;
            }
            found->second.erase(copy);
        };
        const auto gone = [&](const review::CardIdentity& identity, const std::string& what) {
            const auto found = merged.find(identity);
            if (found != merged.end() && !found->second.empty())
                broken.push_back(what + ": kept");
        };
        const int there = 1 - here;
        std::map<int, std::pair<const Card*, bool>> onSide[kSides];
        for (int side = 0; side < kSides; ++side) {
            const Deck& deck = sides_[side];
            for (std::size_t place = 0; place < deck.cards.size(); ++place)
                onSide[side][deck.cards[place].lineage] = {
                    &deck.cards[place], static_cast<int>(place) >= deck.unlearned};
        }
        for (int side : {here, there}) {
            for (const auto& [lineage, card] : onSide[side]) {
                const std::string what =
                    "card " + std::to_string(lineage) + " of side " + std::to_string(side);
                const auto other = onSide[1 - side].find(lineage);
                if (other == onSide[1 - side].end()) {
                    if (deletedOn(1 - side, lineage, card.first->question))
                        gone(identityOf(*card.first), what + " (deleted on the other side)");
                    else
                        expect(identityOf(*card.first), card.second, what + " (one side only)");
                    continue;
                }
                if (side != here)
                    continue;
                const auto edited = editedOn_.find(lineage);
                const std::size_t editors = edited == editedOn_.end() ? 0 : edited->second.size();
                if (editors == 2) {
                    expect(identityOf(*card.first), card.second, what + " (edited on both)");
                    expect(identityOf(*other->second.first), other->second.second,
                           what + " (edited on both, the other version)");
                    continue;
                }
                const Card& newer = editors == 1 && edited->second.count(1 - side) != 0
                                        ? *other->second.first
                                        : *card.first;
                const auto last = lastEvent_.find(lineage);
                const bool learned = last != lastEvent_.end() && last->second.first > parted_
                                         ? last->second.second
                                         : card.second;
                expect(identityOf(newer), learned, what);
            }
        }
        for (const auto& [identity, left] : merged) {
            if (!left.empty())
                broken.push_back("a card " + review::toHex(identity) + " the sides did not hold");
        }
        const std::int32_t unlearned = core::parseDecimal(merge.lines.peek(1));
        if (merge.lines.peek(0) != "英語 " + std::to_string(here))
            broken.push_back("the title is not this side's");
        if (unlearned < 0 || unlearned > core::deck_layout::cardCount(merge.lines.count()))
            broken.push_back("the count line counts no cards of the deck");
        return broken;
    }

    // Every card of the merged lines by identity, learned or not, as many as there are.
    static std::map<review::CardIdentity, std::vector<bool>> cardsOf(const core::LineList& lines) {
        std::map<review::CardIdentity, std::vector<bool>> cards;
        const std::int32_t unlearned = core::parseDecimal(lines.peek(1));
        for (std::int32_t card = 0; card < core::deck_layout::cardCount(lines.count()); ++card)
            cards[review::identityOf(lines.peek(core::deck_layout::questionLine(card)),
                                     lines.peek(core::deck_layout::answerLine(card)))]
                .push_back(card >= unlearned);
        return cards;
    }

    // From here on, actions are the two computers' own: the copies have parted.
    void part() { parted_ = clock_; }

private:
    struct Card {
        std::string question;
        std::string answer;
        int lineage = 0;
    };
    struct Deck {
        std::vector<Card> cards;
        int unlearned = 0;
    };

    // Whether side deleted the card in its editor, at the question it has or an earlier text of
    // it, after every review, move and edit of it.
    bool deletedOn(int side, int lineage, const std::string& question) const {
        const auto deletion = deleted_[side].find(lineage);
        if (deletion == deleted_[side].end())
            return false;
        const auto& [time, text] = deletion->second;
        const auto event = lastEvent_.find(lineage);
        const auto edit = lastEdit_.find(lineage);
        return (question == text || question.starts_with(text + "~")) &&
               (event == lastEvent_.end() || event->second.first < time) &&
               (edit == lastEdit_.end() || edit->second < time);
    }

    // The card pick names taken out of side's deck, and whether it was unlearned; nothing from
    // an empty deck.
    std::optional<std::pair<Card, bool>> takeOut(int side, unsigned pick) {
        Deck& deck = sides_[side];
        if (deck.cards.empty())
            return std::nullopt;
        const auto place = static_cast<int>(pick % deck.cards.size());
        const Card card = deck.cards[static_cast<std::size_t>(place)];
        const bool unlearned = place < deck.unlearned;
        deck.cards.erase(deck.cards.begin() + place);
        deck.unlearned -= unlearned ? 1 : 0;
        return std::pair(card, unlearned);
    }

    static review::CardIdentity identityOf(const Card& card) {
        return review::identityOf(card.question, card.answer);
    }

    Card newCard() {
        const int lineage = ++lineages_;
        return {"q" + std::to_string(lineage), "a" + std::to_string(lineage), lineage};
    }

    void record(const Card& card, review::Grade grade) {
        const review::CardIdentity identity = identityOf(card);
        auto number = identityNumbers_.find(identity);
        if (number == identityNumbers_.end()) {
            number = identityNumbers_
                         .emplace(identity, static_cast<std::int32_t>(history_.identities.size()))
                         .first;
            history_.identities.push_back(identity);
        }
        review::MergedHistory::Entry entry{};
        entry.time = static_cast<std::uint32_t>(++clock_);
        entry.identityAndGrade =
            static_cast<std::uint32_t>(number->second) << 3 | static_cast<std::uint32_t>(grade);
        entry.id = static_cast<std::uint64_t>(clock_);
        history_.reviews.push_back(entry);
        lastEvent_[card.lineage] = {clock_, grade != review::Grade::Again};
    }

    Deck sides_[kSides];
    review::MergedHistory history_;
    std::map<review::CardIdentity, std::int32_t> identityNumbers_;
    // Per card (by lineage): the last review's or editor move's time and whether it left the card
    // learned; the last edit's time; each side's deletion and the question it deleted.
    std::map<int, std::pair<review::Seconds, bool>> lastEvent_;
    std::map<int, review::Seconds> lastEdit_;
    std::map<int, std::pair<review::Seconds, std::string>> deleted_[kSides];
    std::map<int, std::set<int>> editedOn_;
    review::Seconds clock_ = 1'700'000'000;
    review::Seconds parted_ = 0;
    int lineages_ = 0;
    int texts_ = 0;
};

} // namespace app_testing
