#include "Drill.h"
#include "core/Decimal.h"
#include "core/DeckLayout.h"
#include "core/Errors.h"
#include "core/TextCodec.h"

namespace drill {

using namespace core::deck_layout;
namespace {

// Box 2 holds the answer and is set a little smaller than the question.
constexpr std::int32_t kAnswerPointsLess = 2;

} // namespace

bool Drill::mayReplaceOthersChanges() {
    // Alone, the drill replaces its deck without a question, as designed; changes another window
    // made are the user's work there and are never dropped unasked.
    return !deck_->modifiedByOtherThan(this) || dialogs_.mayDropOthersChanges();
}

void Drill::YomikomiClick() {
    for (;;) {
        const auto chosen = dialogs_.runOpenDialog(state_.FileName);
        if (!chosen)
            return;
        if (!mayReplaceOthersChanges())
            return;
        state_.FileName = *chosen;
        try {
            deck_->load(state_.FileName, this);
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
    deck_->load(state_.FileName, this);
    showLoadedDeck();
}

void Drill::showLoadedDeck() {
    const core::LineList& lines = state_.Deck;
    view_.deckEncoding = deck_->encoding();

    state_.FontSize = core::parseDecimal(lines.peek(kFontSizeLine));
    if (isFontSize(state_.FontSize))
        fontSizesLoaded_(state_.FontSize, state_.FontSize - kAnswerPointsLess);

    state_.Pos = 0;
    setCardNo(0);
    view_.windowCaption = captionNamingFile();
    view_.panel4 = deckText("", lines.get(kTitleLine));
    RefreshCard();

    view_.susumeruEnabled = true;
    view_.modoruEnabled = true;
    view_.n2Enabled = true;
    view_.n3Enabled = true;
    view_.bitBtn2Enabled = true;
    // Set after the refresh: the first view of a deck keeps the mode that was in force before.
    state_.ViewMode = 50;
}

Drill::SaveGoesOn Drill::askBeforeOverwriting(const std::filesystem::path& chosen) {
    // Only a save over the deck's own file can drop a change made to it outside the program; a
    // save over another file has been confirmed in the save dialog.
    if (deck_->path().empty() || !core::isSameFile(chosen, deck_->path()) ||
        !deck_->changedOnDisk())
        return SaveGoesOn::Write;
    switch (dialogs_.askAboutOutsideChange(chosen)) {
    case core::OutsideChangeAnswer::Reload:
        loadFile(chosen);
        return SaveGoesOn::Stop;
    case core::OutsideChangeAnswer::SaveAnyway:
        return SaveGoesOn::Write;
    case core::OutsideChangeAnswer::SaveElsewhere:
        return SaveGoesOn::ChooseAgain;
    case core::OutsideChangeAnswer::Cancel:
        break;
    }
    return SaveGoesOn::Stop;
}

void Drill::HozonClick() {
    if (state_.Deck.count() <= 0)
        return;
    for (;;) {
        const auto chosen = dialogs_.runSaveDialog(state_.FileName);
        if (!chosen)
            return;
        state_.FileName = *chosen;
        view_.windowCaption = captionNamingFile();
        const SaveGoesOn next = askBeforeOverwriting(*chosen);
        if (next == SaveGoesOn::Stop)
            return;
        if (next == SaveGoesOn::Write)
            break;
    }
    state_.Deck.save(state_.FileName);
    deck_->saved(state_.FileName, this);
}

void Drill::deckChangedElsewhere(core::SharedDeck::Change change) {
    switch (change) {
    case core::SharedDeck::Change::Replaced:
        state_.FileName = deck_->path();
        showLoadedDeck();
        return;
    case core::SharedDeck::Change::Edited:
        if (state_.Deck.count() < kHeaderLines)
            return;
        // The card on show may have moved or gone; a position past the deck's end starts the
        // pass again from the header.
        if (state_.Pos + 2 >= state_.Deck.count()) {
            state_.Pos = 0;
            setCardNo(0);
        }
        view_.panel4 = deckText("", state_.Deck.get(kTitleLine));
        RefreshCard();
        return;
    case core::SharedDeck::Change::Saved:
        state_.FileName = deck_->path();
        view_.windowCaption = captionNamingFile();
        return;
    case core::SharedDeck::Change::ModifiedChanged:
        return;
    }
}

} // namespace drill
