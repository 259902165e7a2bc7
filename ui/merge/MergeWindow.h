#pragma once

#include "app/MergePresenter.h"
#include "core/SharedDeck.h"
#include "ui/common/BusyCursor.h"
#include "ui/review/OffThread.h"

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

namespace ui {

class ErrorBox;
class MergeRowsModel;

// What the merge window hands its owner: the merged lines to take into the deck as one change,
// and afterwards the line the drill's status bar says.
struct MergeWindowHooks {
    std::function<void(const core::LineList& merged, std::string description)> takeMerge;
    std::function<void(const std::string& statusLine)> merged;
};

// The merge of a conflict copy into the deck every window shares: what the copy differs in, card
// by card, and what the merge does about each, with a choice for a card edited on both sides.
// Everything shown and done is the presenter's (app/MergePresenter.h); the window copies its view
// and reads the copy off its thread, again whenever the deck changes meanwhile. 統合 hands the
// merged lines to the owner as one change (not saved: 保存 saves it like any other), then moves
// the copy aside; キャンセル leaves deck and copy as they are.
class MergeWindow : public QDialog {
    Q_OBJECT
public:
    MergeWindow(ErrorBox& errorBox, std::shared_ptr<core::SharedDeck> deck,
                std::filesystem::path copy, MergeWindowHooks hooks, QWidget* parent = nullptr);
    ~MergeWindow() override;

    const app::MergeView& view() const noexcept { return presenter_.view(); }
    const std::filesystem::path& copy() const noexcept { return presenter_.copy(); }

    void merge();
    void choose(int row, app::BothEditedChoice choice);

private:
    void createWidgets();
    template <typename Command> void run(Command command);
    void startReading();
    void render();
    void showChoiceOf(int row);

    ErrorBox& errorBox_;
    std::shared_ptr<core::SharedDeck> deck_;
    MergeWindowHooks hooks_;
    app::MergePresenter presenter_;
    OffThread jobs_{*this};
    std::uint64_t readingSerial_ = 0;
    // The deck's revision the reading under way or on show was made from.
    std::uint64_t readRevision_ = 0;
    std::optional<BusyCursor> busy_;
    core::SharedDeck::Subscription deckSubscription_;
    bool merging_ = false;
    std::optional<app::MergeView> shown_;

    QLabel* heading_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* counts_ = nullptr;
    QTableWidget* header_ = nullptr;
    QTableView* cards_ = nullptr;
    MergeRowsModel* rows_ = nullptr;
    QLabel* choiceLabel_ = nullptr;
    QComboBox* choiceBox_ = nullptr;
    QPushButton* mergeButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace ui
