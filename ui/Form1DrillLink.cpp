#include "Form1DrillLink.h"

#include "TForm1.h"

namespace ui {

std::optional<deck::Document> Form1DrillLink::drillDeck() const {
    const drill::Drill& drill = form1_.drill();
    const core::LineList& lines = drill.state().Deck;
    if (lines.count() == 0)
        return std::nullopt;
    // The lines are shared with the drill's, not copied; the editor's edits never reach them.
    return deck::Document::fromLines(lines, drill.state().FileName, drill.view().deckEncoding);
}

std::uint64_t Form1DrillLink::drillRevision() const {
    return form1_.drill().deckRevision();
}

bool Form1DrillLink::drillChangedSinceFile() const {
    return form1_.drill().deckChangedSinceFile();
}

void Form1DrillLink::loadIntoDrill(const std::filesystem::path& file) {
    form1_.loadDeckFile(file);
}

} // namespace ui
