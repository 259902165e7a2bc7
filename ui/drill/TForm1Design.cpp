// The main window as designed: every control under its design name, at its place and size,
// with its caption, font, hint and first state.
#include "CounterLabel.h"
#include "DesignLabel.h"
#include "Fonts.h"
#include "MenuShortcutsFirst.h"
#include "TForm1.h"
#include "ui/common/MenuAction.h"
#include "ui/common/Pictures.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {
namespace {

constexpr int kClientHeight = 338;

enum class Sizing { SizesItself, FixedWordWrap };

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, QRect place,
                  Sizing sizing, const QFont& font, const QColor& colour) {
    QLabel* label = designLabel(parent, name, caption, font, colour);
    label->setGeometry(place);
    if (sizing == Sizing::SizesItself)
        label->adjustSize();
    else
        label->setWordWrap(true);
    return label;
}

QFrame* makeBoxPanel(QWidget* parent, const char* name, QRect place) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromUtf8(name));
    // A raised outer bevel around a lowered inner one.
    panel->setFrameStyle(QFrame::Box | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(place);
    return panel;
}

enum class TabStop { Yes, No };

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, QRect place,
                        TabStop tabStop, const char* hint = nullptr) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(place);
    button->setFocusPolicy(tabStop == TabStop::Yes ? Qt::StrongFocus : Qt::ClickFocus);
    // Enter presses the button that has the focus, as Space does.
    button->setAutoDefault(true);
    if (hint != nullptr)
        button->setToolTip(QString::fromUtf8(hint));
    return button;
}

void setPicture(QPushButton& button, ButtonPicture picture) {
    button.setIcon(buttonIcon(picture));
    button.setIconSize(buttonIconSize(picture));
}

} // namespace

void TForm1::createActions() {
    const auto action = [this](const char* name, const char* caption, QKeySequence shortcut) {
        return menuAction(*this, name, caption, shortcut);
    };
    const QKeySequence none;

    // The menu title's Ctrl+F and the item K3 are in the menu, so their keys are taken, but
    // they fire nothing.
    File1Shortcut = action("File1Shortcut", "", QKeySequence(Qt::CTRL | Qt::Key_F));
    addAction(File1Shortcut);
    Open1 = action("Open1", "&Load", QKeySequence(Qt::CTRL | Qt::Key_L));
    K2 = action("K2", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
    K3 = action("K3", "&Edit", QKeySequence(Qt::CTRL | Qt::Key_E));
    N1 = action("N1", "", none);
    N1->setSeparator(true);
    N1->setEnabled(false);
    Exit1 = action("Exit1", "終了", QKeySequence(Qt::CTRL | Qt::Key_X));

    Modoru = action("Modoru", "戻る", QKeySequence(Qt::CTRL | Qt::Key_R));
    Modoru->setEnabled(false);
    K12 = action("K12", "進む", QKeySequence(Qt::CTRL | Qt::Key_D));
    K8 = action("K8", "表示切替", QKeySequence(Qt::CTRL | Qt::Key_A));
    K4 = action("K4", "英和／和英切替え", QKeySequence(Qt::CTRL | Qt::Key_W));
    K5 = action("K5", "問題の最初へ", QKeySequence(Qt::CTRL | Qt::Key_G));
    N2 = action("N2", "タイマー始動", none);
    N2->setEnabled(false);
    N3 = action("N3", "タイマー解除", none);
    N3->setEnabled(false);
    N4 = action("N4", "ランダム表示", none);
    N4->setCheckable(true);

    K10 = action("K10", "ボックス １", none);
    K11 = action("K11", "ボックス ２", none);
    K1 = action("K1", "ボックス ３", none);

    K7 = action("K7", "バージョン情報", none);

    // No designed item uses Ctrl+Shift+E.
    DeckEditorItem = action("DeckEditorItem", "デッキ編集(&D)...",
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    // Nor Ctrl+Shift+R.
    ReviewItem =
        action("ReviewItem", "今日の復習(&R)...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    // Nor Ctrl+Shift+T.
    StatisticsItem = action("StatisticsItem", "学習の記録(&T)...",
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    // Nor Ctrl+Shift+M.
    MergeItem = action("MergeItem", "競合コピーを統合(&M)...",
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
}

void TForm1::createMenus() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    const auto menu = [this](const char* name, const char* caption, QList<QAction*> items) {
        QMenu* title = MainMenu1->addMenu(QString::fromUtf8(caption));
        title->setObjectName(QString::fromUtf8(name));
        title->addActions(items);
        return title;
    };
    File1 = menu("File1", "ファイル (&F)",
                 {Open1, K2, K3, N1, Exit1, DeckEditorItem, ReviewItem, StatisticsItem, MergeItem});
    K13 = menu("K13", "操 作 (&Q) ", {Modoru, K12, K8, K4, K5, N2, N3, N4});
    K9 = menu("K9", "フォント", {K10, K11, K1});
    K6 = menu("K6", "お知らせ", {K7});
}

void TForm1::createWidgets() {
    setWindowTitle(QString::fromUtf8("☆ソラノキ"));
    setWindowIcon(programIcon());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFont(designFont(kPGothic, 12));
    setFontColour(*client, colours::maroon);
    // The menu bar across the top and the client area below it, as a main window arranges
    // them; a main window's own layout, built for tool bars and docks, held 0.37 MB more of
    // Qt's code (dock layouts and their animations) at start-up.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(client);

    createCounters(client);
    createBoxes(client);
    createButtons(client);

    Panel4 = new QLabel(client);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setTextFormat(Qt::PlainText);
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel4->setAlignment(Qt::AlignCenter);
    Panel4->setFont(designFont(kPGothic, 12, Weight::Bold, Slant::Italic));
    setFontColour(*Panel4, colours::teal);
    Panel4->setText(QStringLiteral("Soranoki Free Soft "));
    Panel4->setGeometry(4, 315, 518, 21);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    arrangeTabOrder();
    connectHandlers();
    Timer1->start();

    // The frame around the client area is the window manager's; the menu bar is ours.
    move(23, 43);
    resize(kClientWidth, MainMenu1->sizeHint().height() + kClientHeight);
    Yomikomi->setFocus();
}

void TForm1::createCounters(QWidget* client) {
    const QFont counterFont = designFont(kPGothic, kCounterPixelHeight, Weight::Bold);
    Label4 = makeLabel(client, "Label4", "第   問", {450, 4, 51, 15}, Sizing::SizesItself,
                       counterFont, colours::navy);
    nmon = makeLabel(client, "nmon", "000", {451, 25, 28, 15}, Sizing::SizesItself, counterFont,
                     colours::red);
    kmon = makeLabel(client, "kmon", "000", {451, 45, 28, 15}, Sizing::SizesItself, counterFont,
                     colours::green);
    zmon = makeLabel(client, "zmon", "000", {451, 64, 28, 15}, Sizing::SizesItself, counterFont,
                     colours::olive);
    Label4->setAccessibleDescription(QString::fromUtf8("問題番号"));
    nmon->setAccessibleDescription(QString::fromUtf8("未修の問題数"));
    kmon->setAccessibleDescription(QString::fromUtf8("記憶完了の問題数"));
    zmon->setAccessibleDescription(QString::fromUtf8("全問題数"));
}

void TForm1::createBoxes(QWidget* client) {
    Panel1 = makeBoxPanel(client, "Panel1", {4, 3, 436, 88});
    Label6 = makeLabel(Panel1, "Label6", "構文憶える", {6, 5, 424, 77}, Sizing::FixedWordWrap,
                       designFont(kGothic, 19, Weight::Bold), colours::black);
    Label6->setAccessibleDescription(QString::fromUtf8("問題"));

    Panel2 = makeBoxPanel(client, "Panel2", {4, 96, 436, 88});
    Label9 = makeLabel(Panel2, "Label9", "構文", {6, 5, 424, 77}, Sizing::FixedWordWrap,
                       designFont(kPGothic, 16, Weight::Bold), colours::black);
    Label9->setAccessibleDescription(QString::fromUtf8("正解"));
    Label9->hide();

    Panel3 = makeBoxPanel(client, "Panel3", {4, 188, 436, 80});
    Label1 = makeLabel(Panel3, "Label1", "解説", {8, 6, 419, 67}, Sizing::FixedWordWrap,
                       designFont(kPGothic, 15), colours::navy);
    Label1->setAccessibleDescription(QString::fromUtf8("解説"));
    Label1->hide();
}

void TForm1::createButtons(QWidget* client) {
    ComboBox1 = new QComboBox(client);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Handing the box its edit field makes it editable as setEditable(true) does, but leaves
    // the drop-down list to be built when it first drops down, as Qt does for a box that is not
    // editable: at start-up the list, its item view and scroll bars cost 0.8 million
    // instructions and 0.45 MB.
    ComboBox1->setLineEdit(new QLineEdit(ComboBox1));
    // The typed text is the period as it stands; completing "1" to "10" would change it.
    ComboBox1->setCompleter(nullptr);
    // What the user types is the period; it never joins the list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6"),
                         QStringLiteral("8"), QStringLiteral("10")});
    ComboBox1->setEditText(QStringLiteral("5"));
    ComboBox1->setGeometry(454, 95, 65, 20);
    ComboBox1->setFocusPolicy(Qt::ClickFocus);
    ComboBox1->setToolTip(QString::fromUtf8("タイマー秒数設定"));
    // A screen reader would otherwise read only the number in the box. The name goes on the edit
    // field, which holds the keyboard: on Linux Qt names an editable box by its text.
    ComboBox1->lineEdit()->setAccessibleName(QString::fromUtf8("自動表示の間隔（秒）"));

    const QFont commandFont = designFont(kPGothic, 12);
    BitBtn2 = makeButton(client, "BitBtn2", "Timer", {447, 120, 75, 26}, TabStop::Yes,
                         "自動表示タイマー");
    Button6 = makeButton(client, "Button6", "英和／和英", {447, 150, 75, 26}, TabStop::No,
                         "英和・和英の切替えをします。");
    Button1 = makeButton(client, "Button1", "表示切替", {447, 180, 75, 26}, TabStop::No);
    Miru = makeButton(client, "Miru", "正解表示", {447, 209, 75, 26}, TabStop::Yes,
                      "正解を見ますか。");
    Button2 = makeButton(client, "Button2", "解説表示", {447, 239, 75, 26}, TabStop::Yes);
    for (QPushButton* button : {Button6, Button1, Miru, Button2}) {
        button->setFont(commandFont);
        setFontColour(*button, colours::maroon);
    }

    BitBtn1 = makeButton(client, "BitBtn1", "閉じる(&C)", {6, 281, 86, 30}, TabStop::No);
    setPicture(*BitBtn1, ButtonPicture::Close);
    Hozon = makeButton(client, "Hozon", "保存", {97, 281, 86, 30}, TabStop::Yes,
                       "記憶完了の操作をしたら、終了前に必ず保存。");
    setPicture(*Hozon, ButtonPicture::Hozon);
    Yomikomi = makeButton(client, "Yomikomi", "読込", {187, 281, 86, 30}, TabStop::Yes,
                          "最初に、問題ファイルを読み込んで下さい");
    setPicture(*Yomikomi, ButtonPicture::Yomikomi);
    Sakujo = makeButton(client, "Sakujo", "記憶完了", {278, 281, 86, 30}, TabStop::Yes);
    setPicture(*Sakujo, ButtonPicture::Sakujo);

    Susumeru =
        makeButton(client, "Susumeru", ">>", {380, 281, 140, 30}, TabStop::Yes, "次へ進みます。");
    Susumeru->setFont(designFont(kPGothic, 19, Weight::Bold));
    setFontColour(*Susumeru, colours::green);
    Susumeru->setDefault(true);
    // Read aloud, ">>" would be two greater-than signs.
    Susumeru->setAccessibleName(QString::fromUtf8("次の問題へ進む"));
    Susumeru->setEnabled(false);
}

void TForm1::arrangeTabOrder() {
    const QList<QWidget*> order{Yomikomi, Susumeru, Button2, Miru, Sakujo, Hozon, BitBtn2};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TForm1::connectHandlers() {
    connect(Susumeru, &QPushButton::clicked, this, &TForm1::SusumeruClick);
    connect(K12, &QAction::triggered, this, &TForm1::SusumeruClick);
    connect(Modoru, &QAction::triggered, this, &TForm1::ModoruClick);
    connect(K5, &QAction::triggered, this, &TForm1::K5Click);
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(Yomikomi, &QPushButton::clicked, this, &TForm1::YomikomiClick);
    connect(Open1, &QAction::triggered, this, &TForm1::YomikomiClick);
    connect(Hozon, &QPushButton::clicked, this, &TForm1::HozonClick);
    connect(K2, &QAction::triggered, this, &TForm1::HozonClick);
    connect(Sakujo, &QPushButton::clicked, this, &TForm1::SakujoClick);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(K8, &QAction::triggered, this, &TForm1::K8Click);
    connect(Miru, &QPushButton::clicked, this, &TForm1::MiruClick);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(K4, &QAction::triggered, this, &TForm1::Button6Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(N2, &QAction::triggered, this, &TForm1::N2Click);
    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(K10, &QAction::triggered, this, &TForm1::K10Click);
    connect(K11, &QAction::triggered, this, &TForm1::K11Click);
    connect(K1, &QAction::triggered, this, &TForm1::K1Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::TojiruClick);
    connect(K7, &QAction::triggered, this, &TForm1::K7Click);
    connect(DeckEditorItem, &QAction::triggered, this, &TForm1::deckEditorRequested);
    connect(ReviewItem, &QAction::triggered, this, &TForm1::reviewRequested);
    connect(StatisticsItem, &QAction::triggered, this, &TForm1::statisticsRequested);
    connect(MergeItem, &QAction::triggered, this, &TForm1::mergeRequested);
    // The close kind of button closes the window it stands in, with no handler of its own.
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

    // Enter in the period box presses the default button, as it would in a dialog.
    connect(ComboBox1->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (Susumeru->isEnabled())
            Susumeru->click();
    });
    QList<QKeySequence> menuShortcuts;
    for (const QAction* item : actions() + File1->actions() + K13->actions())
        if (!item->shortcut().isEmpty())
            menuShortcuts.append(item->shortcut());
    // The box keeps the focus for its edit field and hands it the keys.
    ComboBox1->installEventFilter(new MenuShortcutsFirst(menuShortcuts, this));

    // The period box is no tab stop, as designed; Alt+T (a key no menu or button uses) takes the
    // keyboard there, its text selected so that typing replaces the period.
    auto* toPeriodBox = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_T), this);
    toPeriodBox->setObjectName(QStringLiteral("PeriodBoxShortcut"));
    connect(toPeriodBox, &QShortcut::activated, this,
            [this] { ComboBox1->setFocus(Qt::ShortcutFocusReason); });
}

} // namespace ui
