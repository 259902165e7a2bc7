#include "Drill.h"
#include "core/TextCodec.h"
#include "core/UserFile.h"

namespace drill {

void Drill::FormCreate() {
    state_.UserLines = std::make_unique<core::LineList>();
    core::Text title;
    core::Text prompt;
    core::UserTexts source = core::UserTexts::FromFile;
    // The user file's lines are only needed while title and prompt are chosen; they go however
    // the choice ends, once the texts taken from them know how the file is to be read. A choice
    // cut short by an error keeps the texts it had set.
    const auto takeTexts = [&] {
        const core::TextEncoding encoding = state_.UserLines->count() > 0
                                                ? core::detectEncoding(state_.UserLines->readText())
                                                : core::TextEncoding::ShiftJis;
        state_.UserLines.reset();
        const auto onScreen = [&](const core::Text& text) {
            return source == core::UserTexts::BuiltIn ? ScreenText::ownText(text.view())
                                                      : ScreenText::fileText("", text, encoding);
        };
        state_.TitleText = onScreen(title);
        state_.PromptText = onScreen(prompt);
    };
    try {
        source = core::chooseTitleAndPrompt(*state_.UserLines, title, prompt);
    } catch (...) {
        takeTexts();
        throw;
    }
    takeTexts();

    random_.seed(static_cast<std::uint32_t>(clock_()));
    state_.RandomOn = 0;
    state_.FileName.clear();
    view_.windowCaption = WindowCaption{state_.TitleText, std::nullopt};
    view_.label6 = state_.PromptText;
    view_.bitBtn2Enabled = false;
}

} // namespace drill
