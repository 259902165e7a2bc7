#include "EditorEvents.h"

#include "History.h"
#include "HistoryLine.h"
#include "HistoryRecording.h"

namespace review {

void recordEditorEvents(const std::filesystem::path& deck, std::span<const MovedCard> cards,
                        Seconds time, const std::string& computer) {
    if (cards.empty() || deck.empty() || historyFiles(historyFolderOf(deck)).empty())
        return;
    std::string text;
    for (const MovedCard& card : cards) {
        if (!text.empty())
            text += '\n';
        text += formatLine(EditorEvent{{time, identityOf(card.question, card.answer), card.kind},
                                       randomReviewId()});
    }
    recordInHistory(deck, computer, text);
}

} // namespace review
