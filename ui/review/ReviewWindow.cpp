#include "ReviewWindow.h"

#include "CloseItem.h"
#include "ComparisonText.h"
#include "HistoryProblems.h"
#include "ParameterDialog.h"
#include "RetentionDialog.h"
#include "ReviewSpeech.h"
#include "app/EnglishSide.h"
#include "app/SavedSettings.h"
#include "app/Session.h"
#include "core/TextCodec.h"
#include "ui/common/CommandBoundary.h"
#include "ui/common/ProcessSpeaker.h"
#include "ui/drill/ScreenTextDecoding.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QtGlobal>
#include <algorithm>
#include <limits>
#include <utility>

namespace ui {

namespace {

// A typed sentence is a line or two; a pasted megabyte is cut here, and what is compared is cut
// again at review::kMostComparedWords.
constexpr int kLongestTypedAnswer = 2000;

ReviewWindowSeams withDefaults(ReviewWindowSeams seams) {
    app::SessionParts parts = app::withRealParts(
        {std::move(seams.clock), seams.computer, seams.cacheFolder, seams.settingsFolder});
    seams.clock = std::move(parts.clock);
    seams.computer = std::move(parts.computer);
    seams.cacheFolder = std::move(parts.cacheFolder);
    seams.settingsFolder = std::move(parts.settingsFolder);
    if (!seams.speaker)
        seams.speaker = ProcessSpeaker::factory();
    return seams;
}

review::ReviewPresenterParts presenterParts(const ReviewWindowSeams& seams) {
    return {seams.clock, seams.computer, seams.cacheFolder, app::englishSideOf};
}

QLabel* wrappingLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

struct GradeButton {
    const char* name;
    const char* caption;
    review::Grade grade;
    Qt::Key key;
};

constexpr GradeButton kGradeButtons[] = {
    {"againButton", "もう一度 (1)", review::Grade::Again, Qt::Key_1},
    {"hardButton", "難しい (2)", review::Grade::Hard, Qt::Key_2},
    {"goodButton", "正解 (3)", review::Grade::Good, Qt::Key_3},
    {"easyButton", "簡単 (4)", review::Grade::Easy, Qt::Key_4},
};

} // namespace

ReviewWindow::ReviewWindow(ErrorBox& errorBox, std::shared_ptr<core::SharedDeck> deck,
                           ReviewWindowSeams seams)
    : errorBox_(errorBox)
    , deck_(std::move(deck))
    , seams_(withDefaults(std::move(seams)))
    , owner_(*deck_, this)
    , presenter_(owner_, presenterParts(seams_), app::savedSettings(seams_.settingsFolder)) {
    setObjectName(QStringLiteral("ReviewWindow"));
    setWindowTitle(QString::fromUtf8("今日の復習"));
    createWidgets();
    createActions();
    createMenus();
    deckSubscription_ =
        deck_->subscribe([this](core::SharedDeck::Change change, core::SharedDeck::Writer by) {
            deckChanged(change, by);
        });
    openSession();
}

ReviewWindow::~ReviewWindow() = default;

void ReviewWindow::createWidgets() {
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    countsLabel_ = wrappingLabel("countsLabel", client);
    questionLabel_ = wrappingLabel("questionLabel", client);
    comparisonLabel_ = wrappingLabel("comparisonLabel", client);
    comparisonLabel_->setTextFormat(Qt::RichText);
    comparisonLegendLabel_ = wrappingLabel("comparisonLegendLabel", client);
    comparisonLegendLabel_->setTextFormat(Qt::RichText);
    comparisonSummaryLabel_ = wrappingLabel("comparisonSummaryLabel", client);
    answerLabel_ = wrappingLabel("answerLabel", client);
    explanationLabel_ = wrappingLabel("explanationLabel", client);
    messageLabel_ = wrappingLabel("messageLabel", client);
    QFont large = questionLabel_->font();
    if (large.pointSize() > 0)
        large.setPointSize(large.pointSize() * 3 / 2);
    else
        large.setPixelSize(large.pixelSize() * 3 / 2);
    for (QLabel* label : {questionLabel_, answerLabel_, comparisonLabel_})
        label->setFont(large);
    for (QLabel* label : {questionLabel_, answerLabel_, explanationLabel_, comparisonLabel_})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Takes every key while typing, Space and the digits included; Enter hands the answer in.
    // Input methods work in it as in any line of Qt.
    answerLine_ = new QLineEdit(client);
    answerLine_->setObjectName(QStringLiteral("answerLine"));
    answerLine_->setFont(large);
    answerLine_->setMaxLength(kLongestTypedAnswer);
    answerLine_->setPlaceholderText(QString::fromUtf8("答えを入力して Enter"));
    answerLine_->setAccessibleName(QString::fromUtf8("答えの入力"));
    connect(answerLine_, &QLineEdit::returnPressed, this, &ReviewWindow::submitTyped);

    // The buttons take no focus, so Space and the digits always reach the window's keys.
    showAnswerButton_ = new QPushButton(client);
    showAnswerButton_->setObjectName(QStringLiteral("showAnswerButton"));
    showAnswerButton_->setFocusPolicy(Qt::NoFocus);
    connect(showAnswerButton_, &QPushButton::clicked, this, [this] {
        if (presenter_.view().canSubmitTyped)
            submitTyped();
        else
            showAnswer();
    });

    gradeButtons_ = new QWidget(client);
    auto* gradeLayout = new QHBoxLayout(gradeButtons_);
    gradeLayout->setContentsMargins(0, 0, 0, 0);
    for (const GradeButton& choice : kGradeButtons) {
        auto* button = new QPushButton(QString::fromUtf8(choice.caption), gradeButtons_);
        button->setObjectName(QString::fromUtf8(choice.name));
        button->setFocusPolicy(Qt::NoFocus);
        const review::Grade grade = choice.grade;
        connect(button, &QPushButton::clicked, this, [this, grade] { this->grade(grade); });
        gradeLayout->addWidget(button);
    }

    layout->addWidget(countsLabel_);
    layout->addStretch(1);
    layout->addWidget(questionLabel_);
    layout->addWidget(answerLine_);
    layout->addWidget(comparisonLabel_);
    layout->addWidget(comparisonLegendLabel_);
    layout->addWidget(answerLabel_);
    layout->addWidget(comparisonSummaryLabel_);
    layout->addWidget(explanationLabel_);
    layout->addWidget(messageLabel_);
    layout->addStretch(1);
    layout->addWidget(showAnswerButton_);
    layout->addWidget(gradeButtons_);
    setCentralWidget(client);
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    resize(560, 400);
}

void ReviewWindow::createActions() {
    showAnswerAction_ = new QAction(this);
    showAnswerAction_->setShortcut(Qt::Key_Space);
    connect(showAnswerAction_, &QAction::triggered, this, &ReviewWindow::showAnswer);
    addAction(showAnswerAction_);
    for (const GradeButton& choice : kGradeButtons) {
        auto* action = new QAction(this);
        action->setShortcut(choice.key);
        const review::Grade grade = choice.grade;
        connect(action, &QAction::triggered, this, [this, grade] { this->grade(grade); });
        addAction(action);
        gradeActions_ << action;
    }
    // Enabled only once a typed answer is compared, so that until then Enter reaches the line.
    takeSuggestedAction_ = new QAction(this);
    takeSuggestedAction_->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    takeSuggestedAction_->setEnabled(false);
    connect(takeSuggestedAction_, &QAction::triggered, this, &ReviewWindow::takeSuggestedGrade);
    addAction(takeSuggestedAction_);
}

void ReviewWindow::createMenus() {
    QMenu* file = menuBar()->addMenu(QString::fromUtf8("ファイル(&F)"));
    file->setObjectName(QStringLiteral("FileMenu"));
    problems_ = new HistoryProblems(*this, *statusBar(), *file);
    addCloseItem(*this, *file);

    QMenu* settings = menuBar()->addMenu(QString::fromUtf8("設定(&S)"));
    settings->setObjectName(QStringLiteral("SettingsMenu"));
    QAction* retention = settings->addAction(QString::fromUtf8("目標の記憶率(&R)..."));
    retention->setObjectName(QStringLiteral("RetentionItem"));
    connect(retention, &QAction::triggered, this, &ReviewWindow::chooseRetention);

    typedAnswersItem_ = settings->addAction(QString::fromUtf8("入力して答え合わせ"));
    typedAnswersItem_->setObjectName(QStringLiteral("TypedAnswersItem"));
    typedAnswersItem_->setCheckable(true);
    connect(typedAnswersItem_, &QAction::triggered, this,
            [this](bool on) { changeSettings([this, on] { presenter_.setTypedAnswers(on); }); });

    strictComparisonItem_ = settings->addAction(
        QString::fromUtf8("大文字・小文字、句読点の前後の空白、全角・半角も区別する"));
    strictComparisonItem_->setObjectName(QStringLiteral("StrictComparisonItem"));
    strictComparisonItem_->setCheckable(true);
    connect(strictComparisonItem_, &QAction::triggered, this, [this](bool on) {
        changeSettings([this, on] { presenter_.setStrictComparison(on); });
    });

    QAction* parameters = settings->addAction(QString::fromUtf8("記憶の個人設定(&M)..."));
    parameters->setObjectName(QStringLiteral("ParametersItem"));
    connect(parameters, &QAction::triggered, this, &ReviewWindow::chooseParameters);

    QMenu* reading = menuBar()->addMenu(QString::fromUtf8("読み上げ(&Y)"));
    reading->setObjectName(QStringLiteral("ReadingMenu"));
    speech_ = std::make_unique<ReviewSpeech>(*this, *reading, *statusBar(), seams_.speaker);
}

template <typename Command> void ReviewWindow::run(Command command) {
    runCommandThenShow(errorBox_, command, [this] {
        copyView(presenter_.view());
        startJob();
    });
}

void ReviewWindow::startJob() {
    std::optional<review::OpeningJob> job = presenter_.takeJob();
    if (!job)
        return;
    const std::uint64_t serial = job->serial;
    jobs_.run<review::OpenedSchedule>(
        std::move(job->run), [this, serial](review::OpenedSchedule& result) {
            run([&] { presenter_.opened(serial, std::move(result)); });
        });
}

void ReviewWindow::changeSettings(const std::function<void()>& change) {
    run([&] {
        change();
        app::keepSettings(presenter_.settings(), seams_.settingsFolder);
    });
}

void ReviewWindow::openSession() {
    edits_.readingAfresh();
    run([this] { presenter_.open(deck_->lines(), deck_->path(), deck_->encoding()); });
}

void ReviewWindow::deckChanged(core::SharedDeck::Change change, core::SharedDeck::Writer by) {
    if (by == this)
        return;
    switch (change) {
    case core::SharedDeck::Change::Replaced:
    case core::SharedDeck::Change::Saved:
        // Possibly another file: its own history.
        openSession();
        break;
    case core::SharedDeck::Change::Edited:
        // A 記憶完了 is told in a moment (firstRecallRecorded); anything else is settled later.
        if (edits_.edited())
            QMetaObject::invokeMethod(this, &ReviewWindow::settleEdits, Qt::QueuedConnection);
        break;
    case core::SharedDeck::Change::ModifiedChanged:
        break;
    }
}

void ReviewWindow::settleEdits() {
    if (edits_.settle())
        run([this] { presenter_.reload(); });
}

void ReviewWindow::firstRecallRecorded(std::int32_t card, review::Seconds time) {
    switch (edits_.explained(1)) {
    case app::EditsToSettle::Follow::AtOnce:
        run([&] { presenter_.firstRecall(card, time); });
        break;
    case app::EditsToSettle::Follow::ReadAfresh:
        run([this] { presenter_.reload(); });
        break;
    case app::EditsToSettle::Follow::Settling:
        break;
    }
}

void ReviewWindow::showAnswer() {
    run([this] { presenter_.showAnswer(); });
}

void ReviewWindow::submitTyped() {
    const QByteArray typed = answerLine_->text().toUtf8();
    run([&] { presenter_.submitTyped(std::string_view(typed.constData(), typed.size())); });
}

void ReviewWindow::grade(review::Grade grade) {
    const std::uint32_t milliseconds = answerMilliseconds();
    run([&] { presenter_.grade(grade, milliseconds); });
    tellGraded();
}

void ReviewWindow::tellGraded() {
    if (std::optional<review::GradedCard> graded = presenter_.takeGraded())
        emit this->graded(*graded);
}

void ReviewWindow::takeSuggestedGrade() {
    const std::uint32_t milliseconds = answerMilliseconds();
    run([&] { presenter_.takeSuggestedGrade(milliseconds); });
    tellGraded();
}

void ReviewWindow::chooseRetention() {
    const double retention = presenter_.settings().desiredRetention;
    RetentionDialog dialog(retention,
                           review::retentionCostJob(deck_->lines(), deck_->path(),
                                                    seams_.cacheFolder, retention, seams_.clock()),
                           this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const double chosen = dialog.retention();
    changeSettings([this, chosen] { presenter_.setDesiredRetention(chosen); });
}

void ReviewWindow::chooseParameters() {
    ParameterDialog dialog(errorBox_, deck_->lines(), deck_->path(), seams_.computer,
                           presenter_.parameters(), seams_.clock, this);
    dialog.exec();
    if (dialog.changed())
        run([this] { presenter_.reload(); });
}

std::uint32_t ReviewWindow::answerMilliseconds() const {
    return static_cast<std::uint32_t>(
        std::clamp<qint64>(answerTimer_.elapsed(), 0, std::numeric_limits<std::uint32_t>::max()));
}

QString ReviewWindow::shown(const core::Text& bytes, core::TextEncoding encoding) const {
    return QString::fromStdString(core::shownText(bytes.view(), encoding, kShownBytes));
}

void ReviewWindow::copyView(const review::ReviewView& view) {
    if (view.loading && !busy_)
        busy_.emplace();
    else if (!view.loading)
        busy_.reset();
    const bool newCard = firstShow_ || view.cardSerial != onScreen_.cardSerial;
    if (newCard) {
        // A new question on show starts the clock; showing its answer does not.
        answerTimer_.start();
        answerLine_->clear();
    }
    if (firstShow_ || view.problemsSerial != onScreen_.problemsSerial) {
        // The history's problems once for each history read, not again at every grade.
        problems_->show(view.problems);
    }
    showParts(view);
    showCard(view);
    typedAnswersItem_->setChecked(view.typedAnswers);
    strictComparisonItem_->setChecked(view.strictComparison);
    speech_->shown(view);
    onScreen_ = view;
    firstShow_ = false;
}

void ReviewWindow::showParts(const review::ReviewView& view) {
    questionLabel_->setVisible(view.questionShown);
    answerLabel_->setVisible(view.answerShown);
    explanationLabel_->setVisible(view.answerShown);
    comparisonLabel_->setVisible(view.comparisonShown);
    comparisonSummaryLabel_->setVisible(view.comparisonShown);
    showAnswerButton_->setVisible(view.showAnswerButtonShown);
    gradeButtons_->setVisible(view.gradesShown);
    messageLabel_->setVisible(view.messageShown);
    showAnswerAction_->setEnabled(view.canShowAnswer);
    for (QAction* action : gradeActions_)
        action->setEnabled(view.canGrade);
    takeSuggestedAction_->setEnabled(view.suggestedGrade.has_value());
    const bool lineWasShown = !firstShow_ && onScreen_.answerLineShown;
    answerLine_->setVisible(view.answerLineShown);
    if (view.answerLineShown && (!lineWasShown || view.cardSerial != onScreen_.cardSerial))
        answerLine_->setFocus();
    else if (!view.answerLineShown && lineWasShown)
        setFocus(); // the keys of the grades go to the window again
    if (firstShow_ || view.showAnswerCaption != onScreen_.showAnswerCaption)
        showAnswerButton_->setText(QString::fromStdString(view.showAnswerCaption));
    for (const GradeButton& choice : kGradeButtons) {
        auto* button = gradeButtons_->findChild<QPushButton*>(QString::fromUtf8(choice.name));
        QFont font = button->font();
        font.setBold(view.suggestedGrade == choice.grade);
        button->setFont(font);
    }
}

void ReviewWindow::showCard(const review::ReviewView& view) {
    if (firstShow_ || view.counts != onScreen_.counts)
        countsLabel_->setText(QString::fromStdString(view.counts));
    if (firstShow_ || view.message != onScreen_.message)
        messageLabel_->setText(QString::fromStdString(view.message));
    if (firstShow_ || !(view.question == onScreen_.question))
        questionLabel_->setText(shown(view.question, view.encoding));
    if (firstShow_ || !(view.answer == onScreen_.answer))
        answerLabel_->setText(shown(view.answer, view.encoding));
    if (firstShow_ || !(view.explanation == onScreen_.explanation))
        explanationLabel_->setText(shown(view.explanation, view.encoding));
    if (firstShow_ || view.comparisonSummary != onScreen_.comparisonSummary)
        comparisonSummaryLabel_->setText(QString::fromStdString(view.comparisonSummary));
    if (firstShow_ || view.cardSerial != onScreen_.cardSerial ||
        view.comparisonShown != onScreen_.comparisonShown)
        showComparison(view);
}

void ReviewWindow::showComparison(const review::ReviewView& view) {
    comparisonLabel_->setText(comparisonHtml(view.comparison, view.comparedByCharacter));
    const QString legend = comparisonLegendHtml(view.comparison, view.comparedByCharacter);
    comparisonLegendLabel_->setText(legend);
    comparisonLegendLabel_->setVisible(view.comparisonShown && !legend.isEmpty());
    // Colours, lines and brackets are lost on a screen reader: it reads each mark named.
    const QString inWords = QString::fromStdString(view.comparisonInWords);
    comparisonLabel_->setAccessibleName(
        view.comparisonShown ? QString::fromUtf8("入力した答え: ") + inWords : QString());
    comparisonLabel_->setToolTip(inWords);
}

} // namespace ui
