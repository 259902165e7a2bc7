#include "Session.h"

#include "SavedSettings.h"
#include "review/ComputerName.h"
#include "review/ScheduleCache.h"

#include <ctime>
#include <system_error>
#include <utility>

namespace app {
SessionParts withRealClockAndFolders(SessionParts parts) {
    if (!parts.clock)
        parts.clock = [] { return static_cast<review::Seconds>(std::time(nullptr)); };
    if (parts.cacheFolder.empty())
        parts.cacheFolder = review::defaultCacheFolder();
    if (parts.settingsFolder.empty())
        parts.settingsFolder = review::configFolder();
    return parts;
}

SessionParts withRealParts(SessionParts parts) {
    if (parts.computer.empty())
        parts.computer = review::computerName();
    return withRealClockAndFolders(std::move(parts));
}

Session::Session(SessionParts parts)
    : parts_(withRealClockAndFolders(std::move(parts)))
    , deck_(std::make_shared<core::SharedDeck>()) {}

const std::string& Session::computer() const {
    if (parts_.computer.empty())
        parts_.computer = review::computerName();
    return parts_.computer;
}

review::ReviewSettings Session::settings() const {
    return savedSettings(parts_.settingsFolder);
}

void Session::keepSettings(const review::ReviewSettings& settings) const {
    app::keepSettings(settings, parts_.settingsFolder);
}

bool Session::closingAsks(core::SharedDeck::Writer drill) const {
    return deck_->modifiedByOtherThan(drill);
}

bool Session::outsideChangeToOffer() {
    std::error_code error;
    return !deck_->path().empty() && std::filesystem::exists(deck_->path(), error) &&
           deck_->newOutsideChange();
}

void Session::readAgain() {
    deck_->load(deck_->path(), nullptr);
}

} // namespace app
