#include "ParameterDialog.h"

#include "ui/common/CommandBoundary.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

// A quarter of a second: the bar moves smoothly enough, and the window thread stays idle.
constexpr int kProgressMilliseconds = 250;

QLabel* wrappingLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* pushButton = new QPushButton(QString::fromUtf8(caption), parent);
    pushButton->setObjectName(QString::fromUtf8(name));
    pushButton->setAutoDefault(false);
    return pushButton;
}

} // namespace

ParameterDialog::ParameterDialog(ErrorBox& errorBox, const core::LineList& lines,
                                 const std::filesystem::path& deck, const std::string& computer,
                                 const review::ChosenParameters& inForce,
                                 review::ParameterPresenter::Clock clock, QWidget* parent)
    : QDialog(parent)
    , errorBox_(errorBox)
    , presenter_(lines, deck, computer, inForce, std::move(clock)) {
    setObjectName(QStringLiteral("ParameterDialog"));
    setWindowTitle(QString::fromUtf8("記憶の個人設定"));
    auto* layout = new QVBoxLayout(this);
    auto* explanation = wrappingLabel("explanationLabel", this);
    explanation->setText(QString::fromUtf8(
        "復習の期日を決める記憶のモデルを、このデッキの復習の記録に合わせます。古いほうの 8 割に"
        "合わせ、新しい 2 割の復習をどれだけよく予測するかを標準の値と比べます。標準の値より"
        "よく予測するときだけ使えます。"));
    layout->addWidget(explanation);
    inForceLabel_ = wrappingLabel("inForceLabel", this);
    layout->addWidget(inForceLabel_);
    statusLabel_ = wrappingLabel("statusLabel", this);
    layout->addWidget(statusLabel_);
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("progressBar"));
    progressBar_->setRange(0, 100);
    layout->addWidget(progressBar_);
    logLossLabel_ = wrappingLabel("logLossLabel", this);
    layout->addWidget(logLossLabel_);
    rmseLabel_ = wrappingLabel("rmseLabel", this);
    layout->addWidget(rmseLabel_);

    table_ = new QTableWidget(0, 4, this);
    table_->setObjectName(QStringLiteral("parameterTable"));
    table_->setHorizontalHeaderLabels(
        {QString::fromUtf8("パラメータ"), QString::fromUtf8("標準の値"),
         QString::fromUtf8("使っている値"), QString::fromUtf8("求めた値")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setMinimumHeight(table_->fontMetrics().height() * 12);
    layout->addWidget(table_, 1);

    auto* buttons = new QHBoxLayout;
    useButton_ = button("useButton", "使う(&U)", this);
    revertButton_ = button("revertButton", "元に戻す(&R)", this);
    cancelButton_ = button("cancelButton", "キャンセル", this);
    QPushButton* close = button("closeButton", "閉じる", this);
    buttons->addWidget(useButton_);
    buttons->addWidget(revertButton_);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(useButton_, &QPushButton::clicked, this, [this] { run([this] { presenter_.use(); }); });
    connect(revertButton_, &QPushButton::clicked, this,
            [this] { run([this] { presenter_.revert(); }); });
    connect(cancelButton_, &QPushButton::clicked, this,
            [this] { run([this] { presenter_.cancel(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Closing the dialog while the fit runs stops the fit: nothing would take its result.
    connect(this, &QDialog::finished, this, [this] { presenter_.cancel(); });

    progressTimer_.setInterval(kProgressMilliseconds);
    connect(&progressTimer_, &QTimer::timeout, this,
            [this] { run([this] { presenter_.showProgress(); }); });
    resize(620, 640);
    run([this] { presenter_.fit(); });
}

template <typename Command> void ParameterDialog::run(Command command) {
    runCommandThenShow(errorBox_, command, [this] {
        copyView(presenter_.view());
        startJob();
    });
}

void ParameterDialog::startJob() {
    std::optional<review::FitJob> job = presenter_.takeJob();
    if (!job)
        return;
    const std::uint64_t serial = job->serial;
    jobs_.run<review::FitResult>(std::move(job->run), [this, serial](review::FitResult& result) {
        run([&] { presenter_.fitted(serial, std::move(result)); });
    });
}

void ParameterDialog::copyView(const review::ParameterView& view) {
    inForceLabel_->setText(QString::fromStdString(view.inForce));
    statusLabel_->setText(QString::fromStdString(view.status));
    progressBar_->setVisible(view.progress.has_value());
    progressBar_->setValue(static_cast<int>(view.progress.value_or(0) * 100));
    if (view.progress.has_value() != progressTimer_.isActive()) {
        if (view.progress)
            progressTimer_.start();
        else
            progressTimer_.stop();
    }
    logLossLabel_->setText(QString::fromStdString(view.logLoss));
    logLossLabel_->setVisible(!view.logLoss.empty());
    rmseLabel_->setText(QString::fromStdString(view.rmseBins));
    rmseLabel_->setVisible(!view.rmseBins.empty());
    table_->setRowCount(static_cast<int>(view.rows.size()));
    for (int row = 0; row < table_->rowCount(); ++row)
        for (int column = 0; column < 4; ++column) {
            const QString text = QString::fromStdString(
                view.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
            QTableWidgetItem* item = table_->item(row, column);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                item->setTextAlignment(column == 0 ? Qt::AlignCenter
                                                   : Qt::AlignRight | Qt::AlignVCenter);
                table_->setItem(row, column, item);
            }
            item->setText(text);
        }
    // Offered only where the fit beats the defaults: no button to wonder about otherwise.
    useButton_->setVisible(view.canUse);
    revertButton_->setEnabled(view.canRevert);
    cancelButton_->setEnabled(view.canCancel);
}

} // namespace ui
