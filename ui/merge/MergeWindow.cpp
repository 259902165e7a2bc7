#include "MergeWindow.h"

#include "MergeRowsModel.h"
#include "ui/common/CommandBoundary.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace ui {

namespace {

QLabel* textLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

MergeWindow::MergeWindow(ErrorBox& errorBox, std::shared_ptr<core::SharedDeck> deck,
                         std::filesystem::path copy, MergeWindowHooks hooks, QWidget* parent)
    : QDialog(parent)
    , errorBox_(errorBox)
    , deck_(std::move(deck))
    , hooks_(std::move(hooks))
    , presenter_(deck_->path(), std::move(copy)) {
    setObjectName(QStringLiteral("MergeWindow"));
    createWidgets();
    // The merge is of the deck as it is: a change made meanwhile in another window is read in.
    deckSubscription_ =
        deck_->subscribe([this](core::SharedDeck::Change change, core::SharedDeck::Writer) {
            if (!merging_ && (change == core::SharedDeck::Change::Replaced ||
                              change == core::SharedDeck::Change::Edited))
                run([this] { startReading(); });
        });
    run([this] { startReading(); });
}

MergeWindow::~MergeWindow() = default;

void MergeWindow::createWidgets() {
    auto* layout = new QVBoxLayout(this);
    heading_ = textLabel("heading", this);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    status_ = textLabel("status", this);
    counts_ = textLabel("counts", this);

    header_ = new QTableWidget(0, 3, this);
    header_->setObjectName(QStringLiteral("headerDifferences"));
    header_->setHorizontalHeaderLabels(
        {QString::fromUtf8("違い"), QString::fromUtf8("こちら"), QString::fromUtf8("相手")});
    header_->verticalHeader()->hide();
    header_->horizontalHeader()->setStretchLastSection(true);
    header_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    header_->setMaximumHeight(110);

    rows_ = new MergeRowsModel(this);
    cards_ = new QTableView(this);
    cards_->setObjectName(QStringLiteral("cardDifferences"));
    cards_->setModel(rows_);
    cards_->verticalHeader()->hide();
    cards_->horizontalHeader()->setStretchLastSection(true);
    cards_->setSelectionBehavior(QAbstractItemView::SelectRows);
    cards_->setSelectionMode(QAbstractItemView::SingleSelection);
    cards_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cards_->setWordWrap(false);
    connect(cards_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showChoiceOf(current.row()); });

    auto* choiceRow = new QHBoxLayout;
    choiceLabel_ = new QLabel(QString::fromUtf8("両方で書き換えたカードは(&K):"), this);
    choiceBox_ = new QComboBox(this);
    choiceBox_->setObjectName(QStringLiteral("choiceBox"));
    for (const char* name : app::MergeView::kChoiceNames)
        choiceBox_->addItem(QString::fromUtf8(name));
    choiceLabel_->setBuddy(choiceBox_);
    connect(choiceBox_, &QComboBox::activated, this, [this](int choice) {
        choose(cards_->currentIndex().row(), static_cast<app::BothEditedChoice>(choice));
    });
    choiceRow->addWidget(choiceLabel_);
    choiceRow->addWidget(choiceBox_);
    choiceRow->addStretch(1);

    auto* buttons = new QHBoxLayout;
    mergeButton_ = new QPushButton(QString::fromUtf8("統合"), this);
    mergeButton_->setObjectName(QStringLiteral("mergeButton"));
    mergeButton_->setDefault(true);
    cancelButton_ = new QPushButton(QString::fromUtf8("キャンセル"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    connect(mergeButton_, &QPushButton::clicked, this, &MergeWindow::merge);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch(1);
    buttons->addWidget(mergeButton_);
    buttons->addWidget(cancelButton_);

    layout->addWidget(heading_);
    layout->addWidget(status_);
    layout->addWidget(counts_);
    layout->addWidget(header_);
    layout->addWidget(cards_, 1);
    layout->addLayout(choiceRow);
    layout->addLayout(buttons);
    resize(760, 520);
}

template <typename Command> void MergeWindow::run(Command command) {
    runCommandThenShow(errorBox_, command, [this] { render(); });
}

void MergeWindow::startReading() {
    presenter_.readingStarted();
    readRevision_ = deck_->revision();
    const std::uint64_t serial = ++readingSerial_;
    app::MergeDeck deck{deck_->lines(), deck_->encoding(), deck_->path()};
    jobs_.run<app::MergeReading>(
        [deck = std::move(deck), copy = presenter_.copy()]() mutable {
            return app::readMerge(std::move(deck), copy);
        },
        [this, serial](app::MergeReading& reading) {
            // A reading overtaken by a change of the deck is dropped: the newer one follows.
            if (serial == readingSerial_)
                run([&] { presenter_.readingDone(std::move(reading)); });
        });
}

void MergeWindow::merge() {
    if (!presenter_.view().mergeEnabled)
        return;
    // The merge is made from the deck and the copy as they were read; either changed since is
    // read again first.
    if (deck_->revision() != readRevision_ || presenter_.copyChangedSinceReading()) {
        run([this] { startReading(); });
        return;
    }
    run([this] {
        merging_ = true;
        const core::LineList merged = presenter_.mergedLines();
        hooks_.takeMerge(merged, std::string(app::MergePresenter::kEditDescription));
        const std::string statusLine = presenter_.moveCopyAside();
        merging_ = false;
        if (hooks_.merged)
            hooks_.merged(statusLine);
        accept();
    });
    merging_ = false;
}

void MergeWindow::choose(int row, app::BothEditedChoice choice) {
    run([&] { presenter_.choose(static_cast<std::size_t>(row), choice); });
}

void MergeWindow::showChoiceOf(int row) {
    const auto& cards = presenter_.view().cards;
    const bool choosable = row >= 0 && row < static_cast<int>(cards.size()) && cards[row].choosable;
    choiceLabel_->setEnabled(choosable);
    choiceBox_->setEnabled(choosable);
    if (choosable)
        choiceBox_->setCurrentIndex(static_cast<int>(cards[row].choice));
}

void MergeWindow::render() {
    const app::MergeView& view = presenter_.view();
    const app::MergeView* shown = shown_ ? &*shown_ : nullptr;
    if (view.busy && !busy_)
        busy_.emplace();
    else if (!view.busy)
        busy_.reset();
    if (shown == nullptr || shown->caption != view.caption)
        setWindowTitle(fromUtf8(view.caption));
    if (shown == nullptr || shown->heading != view.heading)
        heading_->setText(fromUtf8(view.heading));
    if (shown == nullptr || shown->status != view.status)
        status_->setText(fromUtf8(view.status));
    if (shown == nullptr || shown->counts != view.counts)
        counts_->setText(fromUtf8(view.counts));
    if (shown == nullptr || shown->header != view.header) {
        header_->setRowCount(static_cast<int>(view.header.size()));
        for (int row = 0; row < static_cast<int>(view.header.size()); ++row) {
            const app::MergeRow& difference = view.header[static_cast<std::size_t>(row)];
            header_->setItem(row, 0, new QTableWidgetItem(fromUtf8(difference.what)));
            header_->setItem(row, 1, new QTableWidgetItem(fromUtf8(difference.text)));
            header_->setItem(row, 2, new QTableWidgetItem(fromUtf8(difference.textThere)));
        }
        header_->setVisible(!view.header.empty());
    }
    if (shown == nullptr || shown->cards.size() != view.cards.size()) {
        rows_->setRows(view.cards);
        cards_->resizeColumnsToContents();
    } else if (shown->cards != view.cards) {
        for (std::size_t row = 0; row < view.cards.size(); ++row) {
            if (shown->cards[row] != view.cards[row])
                rows_->rowChanged(static_cast<int>(row), view.cards[row]);
        }
    }
    if (shown == nullptr || shown->mergeEnabled != view.mergeEnabled)
        mergeButton_->setEnabled(view.mergeEnabled);
    showChoiceOf(cards_->currentIndex().row());
    shown_ = view;
}

} // namespace ui
