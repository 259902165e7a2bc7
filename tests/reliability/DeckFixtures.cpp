#include "DeckFixtures.h"

#include "ErrorReport.h"

namespace reliability {

core::LineList deckOfLines(int lines) {
    core::LineList deck;
    deck.append("New deck");
    deck.append("0");
    deck.append("12");
    for (int i = 3; i < lines; ++i)
        deck.append("line " + std::to_string(i) + " of a deck saved while the disk fills up");
    return deck;
}

std::string createErrorFor(const std::filesystem::path& path) {
    return "EFCreateError: ﾌｧｲﾙ " + path.string() + " を作成できません";
}

ChildOutcome saveAsNobody(const core::LineList& deck, const std::filesystem::path& target) {
    return runInChild([&] { return errorRaisedBy([&] { deck.save(target); }); },
                      Privileges::DropRootToNobody);
}

std::string openMessageFor(const std::filesystem::path& path) {
    return "ﾌｧｲﾙ " + path.string() + " は開けません";
}

std::string openErrorFor(const std::filesystem::path& path) {
    return "EFOpenError: " + openMessageFor(path);
}

} // namespace reliability
