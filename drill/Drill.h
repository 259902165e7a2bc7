#pragma once

#include "CardView.h"
#include "DrillDialogs.h"
#include "DrillState.h"
#include "RandomSource.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace drill {

// The drill of the main window: its state and every command, without any widget. Each command
// changes the state and the deck and records in view() what the window shows; the window copies
// view() onto its widgets after every command, also after one that ended through an error.
// Errors the commands do not expect pass to the caller (the window's error box).
class Drill {
public:
    using Clock = std::function<std::int64_t()>;
    // Told the point sizes of boxes 1 and 2 by each load whose deck asks for a font size, at
    // once: the sizes are a one-time request, and a font the user chooses afterwards holds
    // until the next such load.
    using FontSizesLoaded = std::function<void(int box1Points, int box2Points)>;

    // The clock gives calendar time in whole seconds; it seeds the random draw at start-up.
    Drill(
        DrillDialogs& dialogs, RandomSource& random, Clock clock,
        FontSizesLoaded fontSizesLoaded = [](int, int) {});

    // The main window's start-up: an empty deck, title and prompt from the user file in the
    // current folder, the random draw seeded. Throws where the user file fails, leaving the
    // steps after that undone.
    void FormCreate();

    void YomikomiClick();                          // load a deck
    void HozonClick();                             // save the deck
    void SusumeruClick();                          // next card
    void ModoruClick();                            // previous card
    void K5Click();                                // first card
    void N4Click();                                // random order on or off
    void SakujoClick();                            // mark the card on show memorised
    void Button1Click();                           // next view mode
    void K8Click();                                // the menu's view mode command
    void MiruClick();                              // reveal the answer
    void Button2Click();                           // reveal the explanation
    void Button6Click();                           // swap question and answer in every card
    void Timer1Timer(std::string_view periodText); // one tick of the one-second timer
    void N2Click();                                // auto-advance on
    void N3Click();                                // auto-advance off
    void BitBtn2Click();                           // auto-advance on or off

    void RefreshCard();

    // Loads the named file as Load does once its dialog has chosen it: the way a deck saved by
    // the deck editor reaches the drill. A file that cannot be opened is not asked about; its
    // error passes to the caller, with FileName already naming it, as Load leaves it.
    void loadFile(const std::filesystem::path& file);
    // Rises with every command that changes Deck's lines (load, memorised, swap), so a window
    // holding a copy of the deck can tell whether the drill's deck moved on since it took it.
    std::uint64_t deckRevision() const noexcept { return deckRevision_; }
    // True when Deck holds changes (memorised, swap) that no load or save has matched since.
    bool deckChangedSinceFile() const noexcept { return deckRevision_ != fileRevision_; }

    const DrillState& state() const noexcept { return state_; }
    const CardView& view() const noexcept { return view_; }
    // True while the memorised command waits for its answer; ticks are held meanwhile.
    bool questionOpen() const noexcept { return questionOpen_; }

private:
    void setCardNo(std::int32_t cardNo);
    ScreenText cardNumberCaption() const;
    // A line of the deck, to be decoded as the deck file is.
    ScreenText deckText(std::string_view before, const core::Text& line,
                        std::string_view after = {}) const;
    WindowCaption captionNamingFile() const;

    // The steps the manual advance and the tick share: the random draw, the move on, the
    // memorised button; true when the new position holds a card to show.
    bool advancePosition();
    void drawRandomCard();
    void prepareNextCard();
    bool unlearnedCardOnShow() const;
    void moveTripleToEnd();
    // Load's steps after the file is read: font sizes, position, captions, view, enabled states.
    void showLoadedDeck();

    DrillDialogs& dialogs_;
    RandomSource& random_;
    Clock clock_;
    FontSizesLoaded fontSizesLoaded_;
    DrillState state_;
    CardView view_;
    bool questionOpen_ = false;
    std::uint64_t deckRevision_ = 0;
    std::uint64_t fileRevision_ = 0;
};

} // namespace drill
