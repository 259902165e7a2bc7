#pragma once

#include "core/SharedDeck.h"
#include "review/Days.h"
#include "review/ReviewSettings.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace app {

// What tests may put in place of the clock, this computer's name and the folders of the
// schedule's cache and of the learner's settings.
struct SessionParts {
    std::function<review::Seconds()> clock;
    std::string computer;
    std::filesystem::path cacheFolder;
    std::filesystem::path settingsFolder;
};

// The parts left empty filled with the real ones: the calendar, this computer's name, the
// user's cache and configuration folders; or all of them but the name, for whoever writes no
// history.
SessionParts withRealParts(SessionParts parts);
SessionParts withRealClockAndFolders(SessionParts parts);

// The program's one deck and what the work of every window shares: the clock, this computer's
// name, the folders of the cache and the settings. The windows are handed the deck; none makes
// its own. Also the program's answers that no single window owns: whether closing must ask, and
// whether a change on disk is to be offered for reading again.
class Session {
public:
    // Parts left empty are the real ones (withRealParts).
    explicit Session(SessionParts parts = {});

    const std::shared_ptr<core::SharedDeck>& deck() const noexcept { return deck_; }
    review::Seconds now() const { return parts_.clock(); }
    // Found on first use, so the start-up pays nothing for it.
    const std::string& computer() const;
    const std::filesystem::path& cacheFolder() const noexcept { return parts_.cacheFolder; }
    const std::filesystem::path& settingsFolder() const noexcept { return parts_.settingsFolder; }

    // The learner's saved settings, read afresh (their problems in problems), and kept.
    review::ReviewSettings settings() const;
    void keepSettings(const review::ReviewSettings& settings) const;

    // Closing the drill's window ends the program without asking about what the drill changed,
    // as designed; changes another window made and did not save are asked about first.
    bool closingAsks(core::SharedDeck::Writer drill) const;
    // True once for each change made to the deck's file outside the program since it was read or
    // saved, while the file is there to be read again (one removed is not offered).
    bool outsideChangeToOffer();
    // Reads the deck's file again, dropping what is unsaved; every window follows.
    void readAgain();

private:
    mutable SessionParts parts_;
    std::shared_ptr<core::SharedDeck> deck_;
};

} // namespace app
