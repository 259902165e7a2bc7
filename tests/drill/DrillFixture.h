#pragma once

#include "CurrentFolder.h"
#include "FakeDialogs.h"
#include "ScriptedRandom.h"
#include "TemporaryFolder.h"
#include "drill/Drill.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace drill::test {

using Lines = std::vector<std::string>;

using testing_support::CurrentFolder;
using testing_support::FakeDialogs;
using testing_support::TemporaryFolder;
using testing_support::writeFile;

// The bytes of a deck file: every line followed by CR LF.
std::string fileBytes(const Lines& lines);
// A deck of the header triple and the cards named c1, c2, ...: "cK q", "cK a", "cK e".
Lines deckOf(std::string_view countLine, int cards, std::string_view fontSizeLine = "12");
// What a screen text shows, own words and bytes run together.
std::string shown(const ScreenText& text);

// A drill over scripted dialogs and draws, with a folder for its deck files.
class DrillFixture : public ::testing::Test {
protected:
    DrillFixture();

    // Loads the lines through the load command, as the user would.
    void load(const Lines& lines, std::string_view fileName = "deck.dat");
    // Puts the lines into Deck directly, leaving the rest of the state as it is.
    void useDeck(const Lines& lines);
    Lines deckLines() const;
    std::string line(std::int32_t index) const;
    const CardView& view() const { return drill.view(); }
    DrillState& state() { return drill.state(); }

    TemporaryFolder folder;
    std::int64_t clockSeconds = 0;
    FakeDialogs dialogs;
    ScriptedRandom random;
    Drill drill;
};

} // namespace drill::test
