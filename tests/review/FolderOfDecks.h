#pragma once

#include "TemporaryFolder.h"
#include "core/DeckLayout.h"
#include "core/LineList.h"
#include "review/DeckFolder.h"
#include "review/EditCarries.h"
#include "review/History.h"
#include "review/HistoryAppend.h"
#include "review/HistoryLine.h"
#include "review/ScheduleCache.h"

#include <map>
#include <string>
#include <vector>

namespace review_testing {

struct Card {
    std::string question;
    std::string answer;
};

// Decks saved side by side in one folder, sharing its history, reviewed and edited the way the
// review and the deck editor write the history, and opened the way every window and command opens
// a deck's schedule.
class FolderOfDecks {
public:
    std::filesystem::path pathOf(const std::string& name) const { return folder_ / name; }

    // Saves the deck (the file is what makes it a deck beside the others) and keeps its lines.
    void save(const std::string& name, const std::vector<Card>& cards) {
        core::LineList& lines = decks_[name];
        lines.clear();
        std::string text;
        for (const char* header : {"デッキ", "0", "12"}) {
            lines.append(header);
            text += std::string(header) + '\n';
        }
        for (const Card& card : cards) {
            lines.append(core::Text(card.question));
            lines.append(core::Text(card.answer));
            lines.append("");
            text += card.question + '\n' + card.answer + "\n\n";
        }
        testing_support::writeFile(pathOf(name), text);
    }
    // The deck's file taken out of the folder (its lines are kept), and put back.
    void setAside(const std::string& name) {
        std::filesystem::rename(pathOf(name), pathOf(name + ".aside"));
    }
    void bringBack(const std::string& name) {
        std::filesystem::rename(pathOf(name + ".aside"), pathOf(name));
    }

    review::CardIdentity identity(const std::string& name, std::int32_t card) const {
        const core::LineList& lines = decks_.at(name);
        return review::identityOf(lines.peek(core::deck_layout::questionLine(card)),
                                  lines.peek(core::deck_layout::answerLine(card)));
    }

    void review(const std::string& name, std::int32_t card, review::Seconds time,
                review::Grade grade, const std::string& computer = "own") {
        reviewText(name, identity(name, card), time, grade, computer);
    }
    // A review of a card of that text, written into the folder's history as the deck would.
    void reviewText(const std::string& name, const review::CardIdentity& card, review::Seconds time,
                    review::Grade grade, const std::string& computer = "own") {
        review::appendHistoryLine(review::historyFileOf(pathOf(name), computer),
                                  lineOf(card, time, grade));
    }
    // The history line of such a review; lines joined by line ends go in with one append.
    std::string lineOf(const review::CardIdentity& card, review::Seconds time,
                       review::Grade grade) {
        review::Review line;
        line.time = time;
        line.card = card;
        line.grade = grade;
        line.id = ++lastId_;
        return review::formatLine(line);
    }

    // The card's text changed in the deck editor, with the carry it writes.
    void editInTheProgram(const std::string& name, std::int32_t card, const Card& after,
                          review::Seconds time) {
        core::LineList& lines = decks_.at(name);
        const std::int32_t line = core::deck_layout::questionLine(card);
        const core::Text questionBefore = lines.get(line);
        const core::Text answerBefore = lines.get(line + 1);
        lines.put(line, core::Text(after.question));
        lines.put(line + 1, core::Text(after.answer));
        const review::EditedCard edited{questionBefore.view(), answerBefore.view(),
                                        lines.peek(line), lines.peek(line + 1)};
        review::carryEditedCards(pathOf(name), lines, std::span(&edited, 1), time, "own");
    }

    // As the windows and pelnaro-deck open it, with the caches they keep.
    review::Schedule opened(const std::string& name) const {
        return review::openSchedule(decks_.at(name), pathOf(name), review::Fsrs(),
                                    folder_ / "cache");
    }
    // From the whole history read afresh, with nothing kept.
    review::Schedule fresh(const std::string& name) const {
        return review::Schedule(decks_.at(name),
                                review::readHistory(review::historyFolderOf(pathOf(name))),
                                review::Fsrs(), review::deckFolderOf(pathOf(name)));
    }

private:
    testing_support::TemporaryFolder folder_;
    std::map<std::string, core::LineList> decks_;
    std::uint64_t lastId_ = 0;
};

} // namespace review_testing
