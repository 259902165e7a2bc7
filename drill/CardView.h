#pragma once

#include "ScreenText.h"
#include "core/TextCodec.h"

#include <filesystem>
#include <optional>
#include <string>

namespace drill {

// The main window's caption: a title, and the deck file's name behind " - " while one is named.
struct WindowCaption {
    ScreenText title;
    std::optional<std::filesystem::path> file;

    friend bool operator==(const WindowCaption&, const WindowCaption&) = default;
};

// Everything of the main window that the drill decides, starting from the window's design.
// The drill writes it step by step, so after a command that ends through an error it still
// holds what the steps before the error set; the window copies it onto its widgets after every
// command and tick.
struct CardView {
    WindowCaption windowCaption{ScreenText::ownText("☆ソラノキ"), std::nullopt};

    ScreenText label4 = ScreenText::ownText("第   問");
    ScreenText nmon = ScreenText::ownText("000");
    ScreenText kmon = ScreenText::ownText("000");
    ScreenText zmon = ScreenText::ownText("000");
    ScreenText label6 = ScreenText::ownText("構文憶える");
    ScreenText label9 = ScreenText::ownText("構文");
    ScreenText label1 = ScreenText::ownText("解説");
    ScreenText panel4 = ScreenText::ownText("Soranoki Free Soft ");

    bool label6Visible = true;
    bool label9Visible = false;
    bool label1Visible = false;

    bool susumeruEnabled = false;
    bool modoruEnabled = false;
    bool n2Enabled = false;
    bool n3Enabled = false;
    bool bitBtn2Enabled = true;
    bool sakujoEnabled = true;
    bool miruEnabled = true;
    bool button2Enabled = true;

    bool n4Checked = false;
    std::string bitBtn2Caption = "Timer";

    // How the screen decodes the deck's bytes; chosen once per file at load.
    core::TextEncoding deckEncoding = core::TextEncoding::ShiftJis;
};

} // namespace drill
