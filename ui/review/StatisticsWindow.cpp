#include "StatisticsWindow.h"

#include "ChartColours.h"
#include "CloseItem.h"
#include "DayBars.h"
#include "HistoryProblems.h"
#include "YearCalendar.h"
#include "app/SavedSettings.h"
#include "app/Session.h"
#include "review/Statistics.h"
#include "review/StatisticsPresenter.h"
#include "ui/common/CommandBoundary.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>
#include <utility>

namespace ui {

namespace {

StatisticsWindowSeams withDefaults(StatisticsWindowSeams seams) {
    app::SessionParts parts = app::withRealClockAndFolders(
        {std::move(seams.clock), {}, seams.cacheFolder, seams.settingsFolder});
    return {std::move(parts.clock), std::move(parts.cacheFolder), std::move(parts.settingsFolder)};
}

QLabel* textLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* heading(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// A swatch of the grade's colour before its name.
QWidget* legendOf(QWidget* parent) {
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("gradeLegend"));
    legend->setAccessibleName(QString::fromUtf8("成績の色"));
    auto* layout = new QHBoxLayout(legend);
    layout->setContentsMargins(0, 0, 0, 0);
    for (std::size_t grade = 0; grade < review::kGradeNames.size(); ++grade) {
        auto* label = new QLabel(legend);
        label->setTextFormat(Qt::RichText);
        label->setText(
            QStringLiteral("<span style=\"color:%1\">■</span> %2")
                .arg(gradeColour(grade).name(), QString::fromUtf8(review::kGradeNames[grade])));
        label->setAccessibleName(QString::fromUtf8(review::kGradeNames[grade]));
        layout->addWidget(label);
    }
    layout->addStretch(1);
    return legend;
}

} // namespace

StatisticsWindow::StatisticsWindow(ErrorBox& errorBox, std::shared_ptr<core::SharedDeck> deck,
                                   StatisticsWindowSeams seams)
    : errorBox_(errorBox)
    , deck_(std::move(deck))
    , seams_(withDefaults(std::move(seams)))
    , reading_(seams_.clock, seams_.cacheFolder) {
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(QString::fromUtf8("学習の記録"));
    createWidgets();
    deckSubscription_ =
        deck_->subscribe([this](core::SharedDeck::Change change, core::SharedDeck::Writer) {
            switch (change) {
            case core::SharedDeck::Change::Replaced:
            case core::SharedDeck::Change::Saved:
                refresh();
                break;
            case core::SharedDeck::Change::Edited:
                // A 記憶完了 is told in a moment (firstRecallRecorded); anything else is read
                // afresh later.
                if (edits_.edited())
                    QMetaObject::invokeMethod(this, &StatisticsWindow::settleEdits,
                                              Qt::QueuedConnection);
                break;
            case core::SharedDeck::Change::ModifiedChanged:
                break;
            }
        });
    refresh();
}

StatisticsWindow::~StatisticsWindow() = default;

void StatisticsWindow::createWidgets() {
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    emptyLabel_ = textLabel("emptyLabel", client);
    emptyLabel_->setAlignment(Qt::AlignCenter);
    emptyLabel_->setMargin(40);

    charts_ = new QWidget(client);
    charts_->setObjectName(QStringLiteral("charts"));
    auto* chartLayout = new QVBoxLayout(charts_);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    calendar_ = new YearCalendar(charts_);
    runsLabel_ = textLabel("runsLabel", charts_);
    gradeBars_ =
        new DayBars("gradeBars", "過去 30 日の復習（成績別）",
                    {gradeColour(0), gradeColour(1), gradeColour(2), gradeColour(3)}, charts_);
    legend_ = legendOf(charts_);
    dueBars_ = new DayBars("dueBars", "今後 30 日に復習の時期が来るカード", {dueColour()}, charts_);
    retentionLabel_ = textLabel("retentionLabel", charts_);
    chartLayout->addWidget(heading("過去 1 年", charts_));
    chartLayout->addWidget(calendar_);
    chartLayout->addWidget(runsLabel_);
    chartLayout->addSpacing(8);
    chartLayout->addWidget(heading("過去 30 日の復習", charts_));
    chartLayout->addWidget(gradeBars_);
    chartLayout->addWidget(legend_);
    chartLayout->addSpacing(8);
    chartLayout->addWidget(heading("今後 30 日の期日", charts_));
    chartLayout->addWidget(dueBars_);
    chartLayout->addSpacing(8);
    chartLayout->addWidget(heading("記憶率", charts_));
    chartLayout->addWidget(retentionLabel_);

    countsLabel_ = textLabel("countsLabel", client);
    layout->addWidget(emptyLabel_);
    layout->addWidget(charts_);
    layout->addSpacing(8);
    layout->addWidget(heading("カード", client));
    layout->addWidget(countsLabel_);
    layout->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(client);
    setCentralWidget(scroll);
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    QMenu* file = menuBar()->addMenu(QString::fromUtf8("ファイル(&F)"));
    file->setObjectName(QStringLiteral("FileMenu"));
    problems_ = new HistoryProblems(*this, *statusBar(), *file);
    addCloseItem(*this, *file);
    resize(calendar_->sizeHint().width() + 80, 640);
}

void StatisticsWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Reviews graded in the review window leave the deck as it was: coming back to the front
    // shows them. Not the first time, just after the window read the history to open.
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow())
        readWhenActive_ = true;
    else if (std::exchange(readWhenActive_, false))
        refresh();
}

template <typename Command> void StatisticsWindow::run(Command command) {
    runCommandThenShow(errorBox_, command, [this] {
        render(reading_.view());
        startJob();
    });
}

void StatisticsWindow::refresh() {
    edits_.readingAfresh();
    run([this] {
        const review::ReviewSettings settings = app::savedSettings(seams_.settingsFolder);
        reading_.open(deck_->lines(), deck_->path(), settings.desiredRetention, settings.problems);
    });
}

void StatisticsWindow::startJob() {
    std::optional<review::StatisticsJob> job = reading_.takeJob();
    if (!job)
        return;
    const std::uint64_t serial = job->serial;
    jobs_.run<review::StatisticsBasis>(std::move(job->run),
                                       [this, serial](review::StatisticsBasis& result) {
                                           run([&] { reading_.opened(serial, std::move(result)); });
                                       });
}

void StatisticsWindow::settleEdits() {
    if (edits_.settle())
        refresh();
}

void StatisticsWindow::cardGraded(const review::GradedCard& graded) {
    // "Again" moved the card back, a change of the deck this grade explains; any other grade
    // left the deck alone.
    follow(edits_.explained(graded.grade == review::Grade::Again ? 1 : 0),
           [&] { return reading_.graded(graded); });
}

void StatisticsWindow::firstRecallRecorded(std::int32_t card, review::Seconds time) {
    follow(edits_.explained(1), [&] { return reading_.firstRecall(card, time); });
}

void StatisticsWindow::follow(app::EditsToSettle::Follow how, const std::function<bool()>& atOnce) {
    bool followed = false;
    switch (how) {
    case app::EditsToSettle::Follow::AtOnce:
        run([&] { followed = atOnce(); });
        // Figures not read yet, or not agreeing with the change: read afresh.
        if (!followed)
            refresh();
        break;
    case app::EditsToSettle::Follow::ReadAfresh:
        refresh();
        break;
    case app::EditsToSettle::Follow::Settling:
        break;
    }
}

void StatisticsWindow::render(const review::StatisticsView& view) {
    const bool first = !rendered_;
    rendered_ = true;
    if (!view.loading.empty() && !busy_)
        busy_.emplace();
    else if (view.loading.empty())
        busy_.reset();
    if (first || view.loading != shown_.loading) {
        if (view.loading.empty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(QString::fromStdString(view.loading));
    }
    emptyLabel_->setVisible(!view.emptyMessage.empty());
    charts_->setVisible(view.emptyMessage.empty());
    if (first || view.emptyMessage != shown_.emptyMessage)
        emptyLabel_->setText(QString::fromStdString(view.emptyMessage));
    if (first || view.calendar != shown_.calendar || view.months != shown_.months ||
        view.firstWeekday != shown_.firstWeekday)
        calendar_->setDays(view.calendar, view.firstWeekday, view.months);
    if (first || view.runs != shown_.runs)
        runsLabel_->setText(QString::fromStdString(view.runs));
    if (first || view.gradeBars != shown_.gradeBars)
        gradeBars_->setBars(view.gradeBars);
    if (first || view.dueBars != shown_.dueBars)
        dueBars_->setBars(view.dueBars);
    if (first || view.retention != shown_.retention)
        retentionLabel_->setText(QString::fromStdString(view.retention));
    if (first || view.counts != shown_.counts)
        countsLabel_->setText(QString::fromStdString(view.counts));
    if (first || view.problems != shown_.problems)
        problems_->show(view.problems);
    shown_ = view;
}

} // namespace ui
