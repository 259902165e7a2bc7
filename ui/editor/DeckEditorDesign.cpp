// The deck editor's menus, shortcuts and widgets, and which command each one runs.
#include "DeckBoundaryDelegate.h"
#include "DeckEditor.h"
#include "DeckTableModel.h"
#include "FieldUndoKeys.h"
#include "TabLeavingTableView.h"
#include "ui/common/MenuAction.h"
#include "ui/common/Pictures.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

void DeckEditor::createActions() {
    const auto action = [this](const char* name, const char* caption, QKeySequence shortcut) {
        return menuAction(*this, name, caption, shortcut);
    };
    newAction_ = action("newDeck", "新規(&N)", QKeySequence::New);
    openAction_ = action("openDeck", "開く(&O)...", QKeySequence::Open);
    saveAction_ = action("saveDeck", "保存(&S)", QKeySequence::Save);
    saveAsAction_ = action("saveDeckAs", "名前を付けて保存(&A)...",
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    importAction_ = action("importCards", "インポート(&I)...", QKeySequence(Qt::CTRL | Qt::Key_I));
    exportAction_ =
        action("exportCards", "エクスポート(&E)...", QKeySequence(Qt::CTRL | Qt::Key_E));
    closeAction_ = action("closeEditor", "閉じる(&C)", QKeySequence(Qt::CTRL | Qt::Key_W));

    undoAction_ = action("undo", "元に戻す(&U)", QKeySequence::Undo);
    redoAction_ = action("redo", "やり直し(&R)", QKeySequence(Qt::CTRL | Qt::Key_Y));
    redoAction_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    addAction_ =
        action("addCard", "未修の最後にカードを追加(&A)", QKeySequence(Qt::CTRL | Qt::Key_Return));
    insertAction_ = action("insertCard", "この前にカードを挿入(&I)", QKeySequence(Qt::Key_Insert));
    deleteAction_ =
        action("deleteCards", "カードを削除(&D)", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    upAction_ = action("moveCardUp", "上へ移動(&U)", QKeySequence(Qt::CTRL | Qt::Key_Up));
    downAction_ = action("moveCardDown", "下へ移動(&W)", QKeySequence(Qt::CTRL | Qt::Key_Down));
    learnedAction_ =
        action("moveToLearned", "記憶完了にする(&M)", QKeySequence(Qt::CTRL | Qt::Key_M));
    unlearnedAction_ =
        action("moveToUnlearned", "未修に戻す(&L)", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));

    findAction_ = action("find", "検索(&F)...", QKeySequence::Find);
    findNextAction_ = action("findNext", "次を検索(&N)", QKeySequence(Qt::Key_F3));
    findPreviousAction_ =
        action("findPrevious", "前を検索(&P)", QKeySequence(Qt::SHIFT | Qt::Key_F3));
    checkAction_ = action("checkDeck", "デッキを点検(&K)", QKeySequence(Qt::CTRL | Qt::Key_K));
    // After the file menu's own items; Ctrl+Shift+M is the card menu's already.
    mergeAction_ = action("mergeConflictCopy", "競合コピーを統合(&M)...", QKeySequence());
}

void DeckEditor::createMenus() {
    const auto menu = [this](const char* name, const char* caption, QList<QAction*> items) {
        QMenu* title = menuBar()->addMenu(QString::fromUtf8(caption));
        title->setObjectName(QString::fromLatin1(name));
        for (QAction* item : items) {
            if (item == nullptr)
                title->addSeparator();
            else
                title->addAction(item);
        }
        return title;
    };
    fileMenu_ = menu("fileMenu", "ファイル(&F)",
                     {newAction_, openAction_, saveAction_, saveAsAction_, nullptr, importAction_,
                      exportAction_, nullptr, closeAction_, nullptr, mergeAction_});
    editMenu_ = menu("editMenu", "編集(&E)", {undoAction_, redoAction_});
    cardMenu_ = menu("cardMenu", "カード(&C)",
                     {addAction_, insertAction_, deleteAction_, nullptr, upAction_, downAction_,
                      nullptr, learnedAction_, unlearnedAction_});
    findMenu_ = menu("findMenu", "検索(&S)",
                     {findAction_, findNextAction_, findPreviousAction_, nullptr, checkAction_});
}

void DeckEditor::createWidgets() {
    setObjectName(QStringLiteral("DeckEditor"));
    setWindowIcon(programIcon());
    auto* client = new QWidget(this);
    setCentralWidget(client);
    auto* layout = new QVBoxLayout(client);

    auto* header = new QHBoxLayout;
    auto* titleLabel = new QLabel(QString::fromUtf8("タイトル(&T):"), client);
    titleField_ = new QLineEdit(client);
    titleField_->setObjectName(QStringLiteral("titleField"));
    titleLabel->setBuddy(titleField_);
    auto* sizeLabel = new QLabel(QString::fromUtf8("文字サイズ(&Z):"), client);
    fontSizeField_ = new QSpinBox(client);
    fontSizeField_->setObjectName(QStringLiteral("fontSizeField"));
    fontSizeField_->setRange(deck::Document::kMinFontSize, deck::Document::kMaxFontSize);
    fontSizeField_->setToolTip(QString::fromUtf8("問題の文字の大きさ（%1～%2 ポイント）")
                                   .arg(deck::Document::kMinFontSize)
                                   .arg(deck::Document::kMaxFontSize));
    sizeLabel->setBuddy(fontSizeField_);
    header->addWidget(titleLabel);
    header->addWidget(titleField_, 1);
    header->addWidget(sizeLabel);
    header->addWidget(fontSizeField_);
    layout->addLayout(header);

    countsLabel_ = new QLabel(client);
    countsLabel_->setObjectName(QStringLiteral("countsLabel"));
    countsLabel_->setTextFormat(Qt::PlainText);
    layout->addWidget(countsLabel_);

    model_ = new DeckTableModel(this);
    delegate_ = new DeckBoundaryDelegate(this);
    table_ = new TabLeavingTableView(client);
    table_->setObjectName(QStringLiteral("cardTable"));
    table_->setAccessibleName(QString::fromUtf8("カードの表"));
    table_->setModel(model_);
    table_->setItemDelegate(delegate_);
    table_->setWordWrap(false);
    // Every row one line high: the view then never measures a row, whatever the deck's size.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(0, 260);
    table_->setColumnWidth(1, 260);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // A cell found from the find bar stays marked while the focus is in the bar.
    QPalette tablePalette = table_->palette();
    tablePalette.setBrush(QPalette::Inactive, QPalette::Highlight,
                          tablePalette.brush(QPalette::Active, QPalette::Highlight));
    tablePalette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                          tablePalette.brush(QPalette::Active, QPalette::HighlightedText));
    table_->setPalette(tablePalette);
    layout->addWidget(table_, 1);

    findBar_ = new QWidget(client);
    findBar_->setObjectName(QStringLiteral("findBar"));
    auto* findLayout = new QHBoxLayout(findBar_);
    findLayout->setContentsMargins(0, 0, 0, 0);
    auto* findLabel = new QLabel(QString::fromUtf8("検索:"), findBar_);
    findField_ = new QLineEdit(findBar_);
    findField_->setObjectName(QStringLiteral("findField"));
    findField_->setPlaceholderText(QString::fromUtf8("どの列の文字でも探します"));
    findLabel->setBuddy(findField_);
    auto* nextButton = new QPushButton(QString::fromUtf8("次へ"), findBar_);
    auto* previousButton = new QPushButton(QString::fromUtf8("前へ"), findBar_);
    auto* hideFindButton = new QPushButton(QString::fromUtf8("閉じる"), findBar_);
    hideFindButton->setObjectName(QStringLiteral("hideFindButton"));
    hideFindButton->setAccessibleName(QString::fromUtf8("検索バーを閉じる"));
    findLayout->addWidget(findLabel);
    findLayout->addWidget(findField_, 1);
    findLayout->addWidget(nextButton);
    findLayout->addWidget(previousButton);
    findLayout->addWidget(hideFindButton);
    findBar_->hide();
    layout->addWidget(findBar_);
    connect(findField_, &QLineEdit::returnPressed, this, &DeckEditor::findNext);
    connect(nextButton, &QPushButton::clicked, this, &DeckEditor::findNext);
    connect(previousButton, &QPushButton::clicked, this, &DeckEditor::findPrevious);
    connect(hideFindButton, &QPushButton::clicked, findBar_, &QWidget::hide);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), findBar_);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        findBar_->hide();
        table_->setFocus();
    });

    problemsPanel_ = new QWidget(client);
    problemsPanel_->setObjectName(QStringLiteral("problemsPanel"));
    auto* problemsLayout = new QVBoxLayout(problemsPanel_);
    problemsLayout->setContentsMargins(0, 0, 0, 0);
    auto* problemsTitle = new QHBoxLayout;
    problemsTitle_ = new QLabel(problemsPanel_);
    problemsTitle_->setObjectName(QStringLiteral("problemsTitle"));
    problemsTitle->addWidget(problemsTitle_, 1);
    auto* hideProblemsButton = new QPushButton(QString::fromUtf8("閉じる"), problemsPanel_);
    hideProblemsButton->setObjectName(QStringLiteral("hideProblemsButton"));
    hideProblemsButton->setAccessibleName(QString::fromUtf8("点検結果を閉じる"));
    problemsTitle->addWidget(hideProblemsButton);
    problemsLayout->addLayout(problemsTitle);
    problemsList_ = new QListWidget(problemsPanel_);
    problemsList_->setObjectName(QStringLiteral("problemsList"));
    problemsList_->setAccessibleName(QString::fromUtf8("デッキの点検結果"));
    problemsList_->setMaximumHeight(110);
    problemsLayout->addWidget(problemsList_);
    problemsPanel_->hide();
    layout->addWidget(problemsPanel_);
    connect(hideProblemsButton, &QPushButton::clicked, problemsPanel_, &QWidget::hide);
    connect(problemsList_, &QListWidget::itemClicked, this, &DeckEditor::goToProblem);
    connect(problemsList_, &QListWidget::itemActivated, this, &DeckEditor::goToProblem);

    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->setAccessibleName(QString::fromUtf8("状態表示"));
    // A note shown only as painted text reaches no screen reader: as the bar's description it
    // is announced (Qt sends the change to the reader).
    connect(
        statusBar(), &QStatusBar::messageChanged, statusBar(),
        [bar = statusBar()](const QString& message) { bar->setAccessibleDescription(message); });
    resize(900, 700);
}

void DeckEditor::connectCommands() {
    connect(newAction_, &QAction::triggered, this, &DeckEditor::newDeck);
    connect(openAction_, &QAction::triggered, this, &DeckEditor::openDeck);
    connect(saveAction_, &QAction::triggered, this, &DeckEditor::saveDeck);
    connect(saveAsAction_, &QAction::triggered, this, &DeckEditor::saveDeckAs);
    connect(importAction_, &QAction::triggered, this, &DeckEditor::importCards);
    connect(exportAction_, &QAction::triggered, this, &DeckEditor::exportCards);
    connect(closeAction_, &QAction::triggered, this, &QWidget::close);
    connect(mergeAction_, &QAction::triggered, this, &DeckEditor::mergeRequested);
    connect(undoAction_, &QAction::triggered, this, &DeckEditor::undo);
    connect(redoAction_, &QAction::triggered, this, &DeckEditor::redo);
    connect(addAction_, &QAction::triggered, this, &DeckEditor::addCard);
    connect(insertAction_, &QAction::triggered, this, &DeckEditor::insertCard);
    connect(deleteAction_, &QAction::triggered, this, &DeckEditor::deleteCards);
    connect(upAction_, &QAction::triggered, this, &DeckEditor::moveCardUp);
    connect(downAction_, &QAction::triggered, this, &DeckEditor::moveCardDown);
    connect(learnedAction_, &QAction::triggered, this, &DeckEditor::moveToLearned);
    connect(unlearnedAction_, &QAction::triggered, this, &DeckEditor::moveToUnlearned);
    connect(findAction_, &QAction::triggered, this, &DeckEditor::showFindBar);
    connect(findNextAction_, &QAction::triggered, this, &DeckEditor::findNext);
    connect(findPreviousAction_, &QAction::triggered, this, &DeckEditor::findPrevious);
    connect(checkAction_, &QAction::triggered, this, &DeckEditor::checkDeck);

    connect(model_, &DeckTableModel::cellTextEntered, this, &DeckEditor::enterCellText);
    connect(delegate_, &DeckBoundaryDelegate::lineBreaksReplaced, this, [this] {
        statusBar()->showMessage(
            QString::fromUtf8(
                "改行は空白に置き換えました（カードの 1 行に改行は入れられません）。"),
            10000);
    });
    connect(titleField_, &QLineEdit::editingFinished, this, &DeckEditor::takeTitle);
    // Ctrl+Z in the title box takes back the title, never a change elsewhere in the deck.
    new FieldUndoKeys(
        *titleField_,
        [this] {
            if (document().undoText() == deck::Document::kTitleEdit)
                undo();
        },
        [this] {
            if (document().redoText() == deck::Document::kTitleEdit)
                redo();
        });
    connect(fontSizeField_, &QSpinBox::valueChanged, this, &DeckEditor::takeFontSize);
}

} // namespace ui
