#pragma once

#include "app/ConflictCopyWatch.h"
#include "core/SharedDeck.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace ui {

class ConflictCopyLine;
class ErrorBox;
class MergeWindow;

// Conflict copies of the shared deck, for the program: looked for when a deck opens (or is saved
// under another name) and when the program gets the focus back, said in a line of the drill
// window when what is found changes, and merged through the merge window on 競合コピーを統合.
class ConflictCopyMerge {
public:
    // takeMerge puts the merged lines into the deck as one change the editor can undo.
    ConflictCopyMerge(ErrorBox& errorBox, std::shared_ptr<core::SharedDeck> deck,
                      QWidget& drillWindow,
                      std::function<void(const core::LineList&, std::string)> takeMerge);
    ~ConflictCopyMerge();

    // Looks beside the deck; the line changes only when what is found does.
    void look();
    // Opens the merge of the first copy found (the line says so when there is none).
    void openMerge();

    MergeWindow* mergeWindow() noexcept { return mergeWindow_.get(); }
    const ConflictCopyLine& line() const noexcept { return *line_; }

private:
    ErrorBox& errorBox_;
    std::shared_ptr<core::SharedDeck> deck_;
    QWidget& drillWindow_;
    std::function<void(const core::LineList&, std::string)> takeMerge_;
    app::ConflictCopyWatch watch_;
    ConflictCopyLine* line_ = nullptr;
    std::unique_ptr<MergeWindow> mergeWindow_;
    core::SharedDeck::Subscription subscription_;
};

} // namespace ui
