#include "TAboutBox.h"

#include "DesignLabel.h"
#include "Fonts.h"
#include "MemoText.h"
#include "core/UserFile.h"
#include "ui/common/ErrorBox.h"
#include "ui/common/Pictures.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <utility>

namespace ui {
namespace {

constexpr char kRightsLine[] = "(C) 2026 Pelnaro developers";
constexpr char kHomePage[] = "https://pelnaro.example.org/";

QLabel* selfSizingLabel(QWidget* parent, const char* name, const char* caption, QPoint place,
                        const QFont& font, const QColor& colour) {
    QLabel* label = designLabel(parent, name, caption, font, colour);
    label->move(place);
    label->adjustSize();
    return label;
}

} // namespace

QString TAboutBox::FormCreate(ErrorBox& errorBox) {
    try {
        return ui::memoText(std::filesystem::path(core::kUserFileName));
    } catch (...) {
        errorBox.report(std::current_exception());
        return QStringLiteral("Memo1");
    }
}

TAboutBox::TAboutBox(QWidget& mainWindow, const QString& memoText, ShellExecuteFunction shell)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint)
    , mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報"));
    setFixedSize(311, 213);
    setFont(designFont(kPGothic, 12));
    setFontColour(*this, windowTextColour());
    createWidgets(memoText, std::move(shell));
}

void TAboutBox::createWidgets(const QString& memoText, ShellExecuteFunction shell) {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 297, 175);
    // Raised inner bevel inside a lowered outer one.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(programIcon());
    ProgramIcon->setGeometry(8, 8, 32, 32);

    ProductName = selfSizingLabel(Panel1, "ProductName", "☆ペルナロ", {72, 8},
                                  designFont(kPGothic, 13, Weight::Bold), colours::green);
    Version = selfSizingLabel(Panel1, "Version", "Version 1.03", {112, 24},
                              designFont(kPGothic, 13), colours::navy);
    Copyright =
        selfSizingLabel(Panel1, "Copyright", kRightsLine, {56, 39},
                        designFont(kPGothic, 13, Weight::Regular, Slant::Italic), colours::black);

    URLLabel1 = new TURLLabel(Panel1, std::move(shell));
    URLLabel1->setObjectName(QStringLiteral("URLLabel1"));
    URLLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    URLLabel1->setFont(designFont(kPGothic, 12));
    setFontColour(*URLLabel1, colours::maroon);
    URLLabel1->setText(QString::fromUtf8(kHomePage));
    URLLabel1->move(39, 56);
    URLLabel1->adjustSize();
    URLLabel1->setExecutable(true);

    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(7, 73, 282, 96);
    Memo1->setFont(designFont(kPGothic, 12));
    setFontColour(*Memo1, colours::black);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setTabChangesFocus(true);
    Memo1->setPlainText(memoText);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(119, 186, 75, 22);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);

    setTabOrder(Memo1, OKButton);
    Memo1->setFocus();
}

void TAboutBox::showBox() {
    if (!placed_) {
        centreOnScreen();
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void TAboutBox::centreOnScreen() {
    const QScreen* screen = mainWindow_.screen();
    if (screen == nullptr)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
}

void TAboutBox::OKButtonClick() {
    hide();
    mainWindow_.show();
    mainWindow_.raise();
    mainWindow_.activateWindow();
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    // No button has the cancel role, so Esc leaves the box open.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ui
