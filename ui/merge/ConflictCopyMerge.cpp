#include "ConflictCopyMerge.h"

#include "ConflictCopyLine.h"
#include "MergeWindow.h"
#include "ui/common/CommandBoundary.h"

#include <utility>

namespace ui {

ConflictCopyMerge::ConflictCopyMerge(
    ErrorBox& errorBox, std::shared_ptr<core::SharedDeck> deck, QWidget& drillWindow,
    std::function<void(const core::LineList&, std::string)> takeMerge)
    : errorBox_(errorBox)
    , deck_(std::move(deck))
    , drillWindow_(drillWindow)
    , takeMerge_(std::move(takeMerge))
    , line_(new ConflictCopyLine(drillWindow)) {
    // A deck read (at start-up, by 読込, read again after an outside change) or saved under
    // another name may have copies beside it.
    subscription_ =
        deck_->subscribe([this](core::SharedDeck::Change change, core::SharedDeck::Writer) {
            if (change == core::SharedDeck::Change::Replaced ||
                change == core::SharedDeck::Change::Saved)
                look();
        });
    look();
}

ConflictCopyMerge::~ConflictCopyMerge() = default;

void ConflictCopyMerge::look() {
    runCommandThenShow(
        errorBox_,
        [this] {
            if (const auto said = watch_.look(deck_->path(), deck_->lines()))
                line_->say(*said);
        },
        [] {});
}

void ConflictCopyMerge::openMerge() {
    if (mergeWindow_ && mergeWindow_->isVisible()) {
        mergeWindow_->raise();
        mergeWindow_->activateWindow();
        return;
    }
    look();
    if (watch_.copies().empty()) {
        // Said until the next look, at the next focus.
        watch_.sayAgain();
        line_->say(app::noConflictCopyNotice(deck_->path()));
        return;
    }
    MergeWindowHooks hooks{takeMerge_, [this](const std::string& statusLine) {
                               look();
                               const std::string rest = app::conflictCopyNotice(watch_.copies());
                               line_->say(rest.empty() ? statusLine : statusLine + "。" + rest);
                           }};
    mergeWindow_ = std::make_unique<MergeWindow>(errorBox_, deck_, watch_.copies().front().path,
                                                 std::move(hooks), &drillWindow_);
    mergeWindow_->setWindowModality(Qt::NonModal);
    mergeWindow_->show();
    mergeWindow_->raise();
    mergeWindow_->activateWindow();
}

} // namespace ui
