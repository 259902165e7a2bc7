#include "Drill.h"
#include "core/TextCodec.h"
#include "core/UserFile.h"

namespace drill {

void Drill::FormCreate() {
    state_.Deck = std::make_unique<core::LineList>();

    state_.UserLines = std::make_unique<core::LineList>();
    // The user file's lines are only needed while title and prompt are chosen; they go however
    // the choice ends, after the screen has learnt how to read the texts taken from them.
    const auto releaseUserLines = [this] {
        if (state_.UserLines->count() > 0)
            view_.userFileEncoding = core::detectEncoding(state_.UserLines->readText());
        state_.UserLines.reset();
    };
    core::UserTexts source;
    try {
        source = core::chooseTitleAndPrompt(*state_.UserLines, state_.TitleText, state_.PromptText);
    } catch (...) {
        releaseUserLines();
        throw;
    }
    builtInTexts_ = source == core::UserTexts::BuiltIn;
    releaseUserLines();

    random_.seed(static_cast<std::uint32_t>(clock_()));
    state_.RandomOn = 0;
    state_.FileName.clear();
    view_.windowCaption = WindowCaption{titleOnScreen(), std::nullopt};
    view_.label6 = promptOnScreen();
    view_.bitBtn2Enabled = false;
}

} // namespace drill
