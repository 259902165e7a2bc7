#include "ReviewWindow.h"

#include "core/TextCodec.h"
#include "drill/EnglishText.h"
#include "review/ComputerName.h"
#include "review/ScheduleCache.h"
#include "ui/common/CommandBoundary.h"
#include "ui/common/ProcessSpeaker.h"
#include "ui/drill/ScreenTextDecoding.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QtGlobal>
#include <algorithm>
#include <ctime>
#include <limits>
#include <utility>

namespace ui {

namespace {

ReviewWindowSeams withDefaults(ReviewWindowSeams seams) {
    if (!seams.clock)
        seams.clock = [] { return static_cast<review::Seconds>(std::time(nullptr)); };
    if (seams.computer.empty())
        seams.computer = review::computerName();
    if (seams.cacheFolder.empty())
        seams.cacheFolder = review::defaultCacheFolder();
    if (!seams.speaker)
        seams.speaker = ProcessSpeaker::factory();
    return seams;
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

QString dateTimeText(review::Seconds time) {
    return QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("yyyy年M月d日 H:mm"));
}

} // namespace

ReviewWindow::ReviewWindow(ErrorBox& errorBox, std::shared_ptr<core::SharedDeck> deck,
                           ReviewWindowSeams seams)
    : errorBox_(errorBox)
    , deck_(std::move(deck))
    , seams_(withDefaults(std::move(seams)))
    , owner_(*deck_, this) {
    setObjectName(QStringLiteral("ReviewWindow"));
    setWindowTitle(QString::fromUtf8("今日の復習"));
    createWidgets();
    createActions();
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
    answerLabel_ = wrappingLabel("answerLabel", client);
    explanationLabel_ = wrappingLabel("explanationLabel", client);
    messageLabel_ = wrappingLabel("messageLabel", client);
    QFont large = questionLabel_->font();
    if (large.pointSize() > 0)
        large.setPointSize(large.pointSize() * 3 / 2);
    else
        large.setPixelSize(large.pixelSize() * 3 / 2);
    questionLabel_->setFont(large);
    answerLabel_->setFont(large);
    questionLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    answerLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    explanationLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The buttons take no focus, so Space and the digits always reach the window's keys.
    showAnswerButton_ = new QPushButton(QString::fromUtf8("答えを見る (Space)"), client);
    showAnswerButton_->setObjectName(QStringLiteral("showAnswerButton"));
    showAnswerButton_->setFocusPolicy(Qt::NoFocus);
    connect(showAnswerButton_, &QPushButton::clicked, this, &ReviewWindow::showAnswer);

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
    layout->addWidget(answerLabel_);
    layout->addWidget(explanationLabel_);
    layout->addWidget(messageLabel_);
    layout->addStretch(1);
    layout->addWidget(showAnswerButton_);
    layout->addWidget(gradeButtons_);
    setCentralWidget(client);
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    resize(560, 380);
}

void ReviewWindow::createActions() {
    showAnswerAction_ = new QAction(this);
    showAnswerAction_->setShortcut(Qt::Key_Space);
    connect(showAnswerAction_, &QAction::triggered, this, &ReviewWindow::showAnswer);
    addAction(showAnswerAction_);
    // The drill's read-aloud key.
    auto* readAloudAction = new QAction(this);
    readAloudAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(readAloudAction, &QAction::triggered, this, &ReviewWindow::readAloud);
    addAction(readAloudAction);
    for (const GradeButton& choice : kGradeButtons) {
        auto* action = new QAction(this);
        action->setShortcut(choice.key);
        const review::Grade grade = choice.grade;
        connect(action, &QAction::triggered, this, [this, grade] { this->grade(grade); });
        addAction(action);
    }
}

void ReviewWindow::openSession() {
    session_.reset();
    questionTimed_ = false;
    runCommandThenShow(
        errorBox_,
        [this] {
            if (deck_->path().empty())
                return;
            session_ = std::make_unique<review::ReviewSession>(deck_->lines(), deck_->path(),
                                                               owner_, seams_.clock,
                                                               seams_.computer, seams_.cacheFolder);
        },
        [this] { render(); });
    // The history's problems once for each history read, not again at every grade.
    statusBar()->clearMessage();
    if (session_ && !session_->problems().empty()) {
        QStringList problems;
        for (const std::string& problem : session_->problems())
            problems << QString::fromStdString(problem);
        statusBar()->showMessage(problems.join(QStringLiteral(" ")));
    }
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
        if (!session_)
            return;
        runCommandThenShow(
            errorBox_,
            [this] {
                questionTimed_ = false;
                session_->reload();
            },
            [this] { render(); });
        break;
    case core::SharedDeck::Change::ModifiedChanged:
        break;
    }
}

void ReviewWindow::showAnswer() {
    if (!session_)
        return;
    session_->showAnswer();
    render();
}

void ReviewWindow::grade(review::Grade grade) {
    if (!session_ || !session_->hasCard() || !session_->answerShown())
        return;
    const auto milliseconds = static_cast<std::uint32_t>(
        std::clamp<qint64>(answerTimer_.elapsed(), 0, std::numeric_limits<std::uint32_t>::max()));
    runCommandThenShow(
        errorBox_,
        [&] {
            session_->grade(grade, milliseconds);
            questionTimed_ = false;
        },
        [this] { render(); });
}

void ReviewWindow::readAloud() {
    if (!session_ || !session_->hasCard())
        return;
    const core::TextEncoding encoding = deck_->encoding();
    const std::optional<drill::CardSide> side =
        drill::englishSide(session_->question(), session_->answer(), encoding);
    // An answer not yet shown is not given away.
    if (!side || (*side == drill::CardSide::Answer && !session_->answerShown()))
        return;
    const std::string_view english =
        *side == drill::CardSide::Question ? session_->question() : session_->answer();
    const QString text =
        QString::fromStdString(core::decodeToUtf8(drill::spokenPart(english, encoding), encoding));
    if (Speaker* reader = speaker(); reader != nullptr && !text.isEmpty())
        reader->say(text, SpeechRate::Normal);
}

Speaker* ReviewWindow::speaker() {
    if (speakerMade_)
        return speaker_.get();
    speakerMade_ = true;
    speaker_ = seams_.speaker();
    if (!speaker_) {
        statusBar()->showMessage(QString::fromUtf8("読み上げに使える音声エンジンがありません。"));
        return nullptr;
    }
    connect(speaker_.get(), &Speaker::failed, this, [this] {
        statusBar()->showMessage(QString::fromUtf8("音声を再生できませんでした。"));
    });
    connect(speaker_.get(), &Speaker::unavailable, this, [this] {
        statusBar()->showMessage(QString::fromUtf8("読み上げに使える音声エンジンがありません。"));
    });
    return speaker_.get();
}

QString ReviewWindow::shown(std::string_view bytes) const {
    const core::TextEncoding encoding = deck_->encoding();
    const std::string_view prefix = core::prefixOfWholeCharacters(bytes, encoding, kShownBytes);
    QString text = QString::fromStdString(core::decodeToUtf8(prefix, encoding));
    if (prefix.size() < bytes.size())
        text += QString::fromUtf8("…（以下省略）");
    return text;
}

void ReviewWindow::render() {
    const bool card = session_ && session_->hasCard();
    const bool answer = card && session_->answerShown();
    questionLabel_->setVisible(card);
    answerLabel_->setVisible(answer);
    explanationLabel_->setVisible(answer);
    showAnswerButton_->setVisible(card && !answer);
    gradeButtons_->setVisible(answer);
    messageLabel_->setVisible(!card);
    if (!session_) {
        countsLabel_->clear();
        messageLabel_->setText(QString::fromUtf8(
            deck_->path().empty()
                ? "このデッキはまだファイルに保存されていないので、復習の記録がありません。"
                  "保存すると、記憶完了にしたカードをここで復習できます。"
                : "復習の記録を読めませんでした。"));
        return;
    }
    countsLabel_->setText(QString::fromUtf8("今 復習するカード: %1 枚　　今日済ませた復習: %2 回")
                              .arg(session_->dueCount())
                              .arg(session_->doneToday()));
    if (!card) {
        renderEmpty();
        return;
    }
    questionLabel_->setText(shown(session_->question()));
    if (answer) {
        answerLabel_->setText(shown(session_->answer()));
        explanationLabel_->setText(shown(session_->explanation()));
    }
    // A new question on show starts the clock; showing its answer does not.
    if (!answer && !questionTimed_) {
        questionTimed_ = true;
        answerTimer_.start();
    }
}

void ReviewWindow::renderEmpty() {
    const std::optional<review::Seconds> next = session_->nextDue();
    if (next) {
        messageLabel_->setText(
            QString::fromUtf8(
                "今 復習するカードはありません。次のカードは %1 に復習の時期になります。")
                .arg(dateTimeText(*next)));
    } else {
        messageLabel_->setText(QString::fromUtf8("復習するカードはまだありません。ドリルで記憶完了"
                                                 "にしたカードが、忘れかける頃にここに出ます。"));
    }
}

} // namespace ui
