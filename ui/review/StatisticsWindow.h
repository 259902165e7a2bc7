#pragma once

#include "OffThread.h"
#include "app/EditsToSettle.h"
#include "core/SharedDeck.h"
#include "review/Days.h"
#include "review/StatisticsReading.h"
#include "review/StatisticsView.h"
#include "ui/common/BusyCursor.h"

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QWidget;

namespace ui {

class DayBars;
class ErrorBox;
class HistoryProblems;
class YearCalendar;

// What tests may put in place of the clock, the schedule's cache and the folder of the settings.
struct StatisticsWindowSeams {
    std::function<review::Seconds()> clock;
    std::filesystem::path cacheFolder;
    std::filesystem::path settingsFolder;
};

// How study goes on the deck every window shares: the year's calendar with the runs of days
// studied, the last 30 days' reviews by grade, the next 30 days' due cards, the true retention
// and the counts. The figures and their wording are the presenter's (review/StatisticsPresenter.h);
// the window copies the view onto its widgets. It reads the history again, off its thread, when the
// deck changes and when it comes to the front, so reviews made meanwhile show; a grade in the
// review window and a 記憶完了 in the drill are counted at once (review/StatisticsReading.h).
class StatisticsWindow : public QMainWindow {
    Q_OBJECT
public:
    StatisticsWindow(ErrorBox& errorBox, std::shared_ptr<core::SharedDeck> deck,
                     StatisticsWindowSeams seams = {});
    ~StatisticsWindow() override;

    // Reads the figures afresh, off the window's thread; the figures on show stay until then.
    void refresh();
    const review::StatisticsView& view() const noexcept { return shown_; }
    bool loading() const noexcept { return reading_.loading(); }
    // The drill's 記憶完了 of the card-th card, written to the history at time: told just after
    // the deck's change, which it explains, so the figures follow it without a new reading.
    void firstRecallRecorded(std::int32_t card, review::Seconds time);
    // A grade in the review window, told just after the deck's change it made (for "again").
    void cardGraded(const review::GradedCard& graded);

protected:
    void changeEvent(QEvent* event) override;

private:
    void createWidgets();
    template <typename Command> void run(Command command);
    void startJob();
    void settleEdits();
    // Follows a change the program explained, as edits_ decided: atOnce follows it without a new
    // reading, and says whether it could.
    void follow(app::EditsToSettle::Follow how, const std::function<bool()>& atOnce);
    void render(const review::StatisticsView& view);

    ErrorBox& errorBox_;
    std::shared_ptr<core::SharedDeck> deck_;
    StatisticsWindowSeams seams_;
    review::StatisticsReading reading_;
    OffThread jobs_{*this};
    std::optional<BusyCursor> busy_;
    // Changes of the deck not yet followed: one a first recall explains is followed at once, any
    // other reads the figures afresh once the event loop comes round.
    app::EditsToSettle edits_;
    core::SharedDeck::Subscription deckSubscription_;
    review::StatisticsView shown_;
    bool rendered_ = false;
    bool readWhenActive_ = false;

    QLabel* emptyLabel_ = nullptr;
    QWidget* charts_ = nullptr;
    YearCalendar* calendar_ = nullptr;
    QLabel* runsLabel_ = nullptr;
    DayBars* gradeBars_ = nullptr;
    QWidget* legend_ = nullptr;
    DayBars* dueBars_ = nullptr;
    QLabel* retentionLabel_ = nullptr;
    QLabel* countsLabel_ = nullptr;
    HistoryProblems* problems_ = nullptr;
};

} // namespace ui
