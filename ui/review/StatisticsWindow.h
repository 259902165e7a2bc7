#pragma once

#include "core/SharedDeck.h"
#include "review/Days.h"
#include "review/StatisticsView.h"

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>

class QLabel;
class QWidget;

namespace ui {

class DayBars;
class ErrorBox;
class HistoryProblems;
class YearCalendar;

// What tests may put in place of the clock and the schedule's cache.
struct StatisticsWindowSeams {
    std::function<review::Seconds()> clock;
    std::filesystem::path cacheFolder;
};

// How study goes on the deck every window shares: the year's calendar with the runs of days
// studied, the last 30 days' reviews by grade, the next 30 days' due cards, the true retention
// and the counts. The figures and their wording are the presenter's (review/StatisticsPresenter.h);
// the window copies the view onto its widgets. It reads the history again when the deck changes
// and when it comes to the front, so reviews made meanwhile show.
class StatisticsWindow : public QMainWindow {
    Q_OBJECT
public:
    StatisticsWindow(ErrorBox& errorBox, std::shared_ptr<core::SharedDeck> deck,
                     StatisticsWindowSeams seams = {});
    ~StatisticsWindow() override;

    void refresh();
    const review::StatisticsView& view() const noexcept { return shown_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void createWidgets();
    review::StatisticsView presented() const;
    void render(const review::StatisticsView& view);

    ErrorBox& errorBox_;
    std::shared_ptr<core::SharedDeck> deck_;
    StatisticsWindowSeams seams_;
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
