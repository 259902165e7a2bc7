#include "Drill.h"
#include "core/Decimal.h"
#include "core/Errors.h"
#include "core/TextCodec.h"

namespace drill {
namespace {

constexpr std::int32_t kSmallestFontPoints = 9;
constexpr std::int32_t kLargestFontPoints = 28;
// Box 2 holds the answer and is set a little smaller than the question.
constexpr std::int32_t kAnswerPointsLess = 2;

} // namespace

void Drill::YomikomiClick() {
    for (;;) {
        const auto chosen = dialogs_.runOpenDialog(state_.FileName);
        if (!chosen)
            return;
        state_.FileName = *chosen;
        try {
            state_.Deck.load(state_.FileName);
        } catch (const core::EFOpenError& error) {
            // The failed name stays in FileName, so Retry offers it again for correction.
            const int answer =
                dialogs_.messageBox(ScreenText::ownText(error.what()), "ok", MB_RETRYCANCEL);
            if (answer == IDRETRY)
                continue;
            return;
        }
        break;
    }
    showLoadedDeck();
}

void Drill::loadFile(const std::filesystem::path& file) {
    state_.FileName = file;
    state_.Deck.load(state_.FileName);
    showLoadedDeck();
}

void Drill::showLoadedDeck() {
    fileRevision_ = ++deckRevision_;
    core::LineList& lines = state_.Deck;
    view_.deckEncoding = core::detectEncoding(lines.readText());

    state_.FontSize = core::parseDecimal(lines.peek(2));
    if (state_.FontSize >= kSmallestFontPoints && state_.FontSize <= kLargestFontPoints)
        fontSizesLoaded_(state_.FontSize, state_.FontSize - kAnswerPointsLess);

    state_.Pos = 0;
    setCardNo(0);
    view_.windowCaption = captionNamingFile();
    view_.panel4 = deckText("", lines.get(0));
    RefreshCard();

    view_.susumeruEnabled = true;
    view_.modoruEnabled = true;
    view_.n2Enabled = true;
    view_.n3Enabled = true;
    view_.bitBtn2Enabled = true;
    // Set after the refresh: the first view of a deck keeps the mode that was in force before.
    state_.ViewMode = 50;
}

void Drill::HozonClick() {
    if (state_.Deck.count() <= 0)
        return;
    const auto chosen = dialogs_.runSaveDialog(state_.FileName);
    if (!chosen)
        return;
    state_.FileName = *chosen;
    view_.windowCaption = captionNamingFile();
    state_.Deck.save(state_.FileName);
    fileRevision_ = deckRevision_;
}

} // namespace drill
