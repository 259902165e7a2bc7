#pragma once

#include "CardView.h"
#include "DrillDialogs.h"
#include "DrillState.h"
#include "RandomSource.h"
#include "core/SharedDeck.h"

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

    // The deck is the one the program's windows share, handed in by whoever owns it. The clock
    // gives calendar time in whole seconds; it seeds the random draw at start-up.
    Drill(
        std::shared_ptr<core::SharedDeck> deck, DrillDialogs& dialogs, RandomSource& random,
        Clock clock, FontSizesLoaded fontSizesLoaded = [](int, int) {});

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

    // Loads the named file as Load does once its dialog has chosen it (the answer Reload to a
    // deck changed on disk). A file that cannot be opened is not asked about; its error passes to
    // the caller, with FileName already naming it, as Load leaves it.
    void loadFile(const std::filesystem::path& file);
    // Another window changed the shared deck: the drill shows it anew. A deck replaced is shown
    // as a load shows it; lines edited in place keep the drill on its card where that is still
    // in the deck; a save names the file as the drill's own save does.
    void deckChangedElsewhere(core::SharedDeck::Change change);

    // Where SakujoClick puts the card it memorised: its three lines last in the deck, whatever
    // stood after the cards. The first of them.
    static std::int32_t memorisedCardLine(const core::LineList& lines) noexcept {
        return lines.count() - 3;
    }

    // The deck every window shares.
    const std::shared_ptr<core::SharedDeck>& sharedDeck() const noexcept { return deck_; }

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
    void moveTripleToEnd(core::LineList& lines) const;
    // Load's steps after the file is read: font sizes, position, captions, view, enabled states.
    void showLoadedDeck();
    // True when the user agrees to drop what other windows changed and did not save.
    bool mayReplaceOthersChanges();
    // Save to a name that holds an outside change: the user's answer decides.
    enum class SaveGoesOn { Write, ChooseAgain, Stop };
    SaveGoesOn askBeforeOverwriting(const std::filesystem::path& chosen);

    DrillDialogs& dialogs_;
    RandomSource& random_;
    Clock clock_;
    FontSizesLoaded fontSizesLoaded_;
    std::shared_ptr<core::SharedDeck> deck_;
    DrillState state_;
    CardView view_;
    bool questionOpen_ = false;
};

} // namespace drill
