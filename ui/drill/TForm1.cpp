#include "TForm1.h"

#include "CounterLabel.h"
#include "FontColourChoice.h"
#include "Fonts.h"
#include "QtDrillDialogs.h"
#include "ScreenTextDecoding.h"
#include "SpeechCommands.h"
#include "WindowRole.h"
#include "core/DeckLayout.h"
#include "ui/common/CommandBoundary.h"
#include "ui/common/ErrorBox.h"
#include "ui/common/ProcessSpeaker.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <ctime>
#include <utility>

namespace ui {
namespace {

std::int64_t calendarSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

QString windowCaptionText(const drill::CardView& view) {
    QString caption = screenString(view.windowCaption.title);
    if (view.windowCaption.file)
        caption += QStringLiteral(" - ") + QFile::decodeName(view.windowCaption.file->c_str());
    // Qt reads "[*]" in a title as the unsaved-changes mark; a doubled one shows as written.
    caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return caption;
}

void setPointSize(QLabel& label, int points) {
    if (points <= 0)
        return;
    QFont font = label.font();
    font.setPointSize(points);
    label.setFont(font);
}

} // namespace

TForm1::TForm1(ErrorBox& errorBox, std::shared_ptr<core::SharedDeck> deck, Form1Seams seams)
    : errorBox_(errorBox)
    , ownDialogs_(seams.dialogs != nullptr ? nullptr : std::make_unique<QtDrillDialogs>(*this))
    , drill_(
          std::move(deck), seams.dialogs != nullptr ? *seams.dialogs : *ownDialogs_, random_,
          seams.clock ? std::move(seams.clock) : drill::Drill::Clock(calendarSeconds),
          [this](int box1Points, int box2Points) { applyLoadedFontSizes(box1Points, box2Points); })
    , fontDialogFont_(QString::fromUtf8(kPGothic), 9)
    , fontDialogColour_(windowTextColour()) {
    setObjectName(QStringLiteral("Form1"));
    reportAsWindow(metaObject()->className());
    createActions();
    createMenus();
    speech_ = std::make_unique<SpeechCommands>(
        *this, *K13, drill_, seams.speaker ? std::move(seams.speaker) : ProcessSpeaker::factory());
    createWidgets();
    // What the other windows do to the deck shows here at once.
    deckSubscription_ = drill_.sharedDeck()->subscribe(
        [this](core::SharedDeck::Change change, core::SharedDeck::Writer by) {
            if (by != &drill_)
                runCommand([this, change] { drill_.deckChangedElsewhere(change); });
        });
}

TForm1::~TForm1() = default;

template <typename Command> void TForm1::runCommand(Command command) {
    runCommandThenShow(errorBox_, command, [this] { render(); });
}

void TForm1::FormCreate() {
    runCommand([this] { drill_.FormCreate(); });
}

void TForm1::SusumeruClick() {
    runCommand([this] { drill_.SusumeruClick(); });
}

void TForm1::ModoruClick() {
    runCommand([this] { drill_.ModoruClick(); });
}

void TForm1::K5Click() {
    runCommand([this] { drill_.K5Click(); });
}

void TForm1::N4Click() {
    runCommand([this] { drill_.N4Click(); });
}

void TForm1::YomikomiClick() {
    runCommand([this] { drill_.YomikomiClick(); });
}

void TForm1::HozonClick() {
    runCommand([this] { drill_.HozonClick(); });
}

void TForm1::SakujoClick() {
    // Only a Yes moves the card, and only a move changes the deck.
    const std::uint64_t revision = drill_.sharedDeck()->revision();
    using namespace core::deck_layout;
    const auto card =
        static_cast<std::int32_t>((drill_.state().Pos - kHeaderLines) / kLinesPerCard);
    runCommand([this] { drill_.SakujoClick(); });
    if (drill_.sharedDeck()->revision() != revision)
        emit cardMemorised(card);
}

void TForm1::Button1Click() {
    runCommand([this] { drill_.Button1Click(); });
}

void TForm1::K8Click() {
    runCommand([this] { drill_.K8Click(); });
}

void TForm1::MiruClick() {
    runCommand([this] { drill_.MiruClick(); });
}

void TForm1::Button2Click() {
    runCommand([this] { drill_.Button2Click(); });
}

void TForm1::Button6Click() {
    runCommand([this] { drill_.Button6Click(); });
}

void TForm1::BitBtn2Click() {
    runCommand([this] { drill_.BitBtn2Click(); });
}

void TForm1::N2Click() {
    runCommand([this] { drill_.N2Click(); });
}

void TForm1::N3Click() {
    runCommand([this] { drill_.N3Click(); });
}

void TForm1::Timer1Timer() {
    // While an error box is up no tick runs: an auto-advance that fails at every period would
    // otherwise pile up boxes.
    if (errorBox_.isOpen())
        return;
    runCommand([this] { drill_.Timer1Timer(ComboBox1->currentText().toStdString()); });
}

void TForm1::K10Click() {
    chooseBoxFont(*Label6);
}

void TForm1::K11Click() {
    chooseBoxFont(*Label9);
}

void TForm1::K1Click() {
    chooseBoxFont(*Label1);
}

void TForm1::chooseBoxFont(QLabel& box) {
    runCommand([this, &box] {
        QFontDialog dialog(fontDialogFont_, this);
        dialog.setObjectName(QStringLiteral("FontDialog1"));
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        const FontColourChoice colourChoice(dialog, fontDialogColour_);
        if (dialog.exec() != QDialog::Accepted)
            return;
        fontDialogFont_ = dialog.selectedFont();
        fontDialogColour_ = colourChoice.colour();
        box.setFont(fontDialogFont_);
        setFontColour(box, fontDialogColour_);
    });
}

void TForm1::TojiruClick() {
    close();
}

void TForm1::K7Click() {
    emit aboutBoxRequested();
}

void TForm1::loadDeckFile(const std::filesystem::path& file) {
    runCommand([this, &file] { drill_.loadFile(file); });
}

void TForm1::setCloseGuard(std::function<bool()> mayClose) {
    mayClose_ = std::move(mayClose);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (mayClose_ && !mayClose_()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    emit closed();
}

void TForm1::showEvent(QShowEvent* event) {
    // The window system's window exists from here on, and may have been given Qt's stand-in.
    keepEmptyCaptionEmpty();
    QWidget::showEvent(event);
}

void TForm1::setCaption(const QString& caption) {
    setWindowTitle(caption);
    keepEmptyCaptionEmpty();
}

void TForm1::keepEmptyCaptionEmpty() {
    // Qt hands the window system the program's name in place of an empty title; a lone blank
    // is the nearest to empty that it passes on unchanged.
    QWindow* window = windowHandle();
    if (window != nullptr && windowTitle().isEmpty())
        window->setTitle(QStringLiteral(" "));
}

void TForm1::render() {
    const drill::CardView& view = drill_.view();
    // Only what changed since the last render reaches a widget, so a tick or a command that
    // changes nothing costs nothing, even with a line of a hundred megabytes on show.
    const drill::CardView* shown = shown_ ? &*shown_ : nullptr;
    const auto changed = [&view, shown](auto drill::CardView::*field) {
        return shown == nullptr || !(shown->*field == view.*field);
    };
    const auto text = [](const drill::ScreenText& screenText) { return screenString(screenText); };

    if (changed(&drill::CardView::windowCaption))
        setCaption(windowCaptionText(view));
    if (changed(&drill::CardView::label4))
        setCounterText(*Label4, text(view.label4), kClientWidth);
    if (changed(&drill::CardView::nmon))
        setCounterText(*nmon, text(view.nmon), kClientWidth);
    if (changed(&drill::CardView::kmon))
        setCounterText(*kmon, text(view.kmon), kClientWidth);
    if (changed(&drill::CardView::zmon))
        setCounterText(*zmon, text(view.zmon), kClientWidth);
    if (changed(&drill::CardView::label6))
        Label6->setText(text(view.label6));
    if (changed(&drill::CardView::label9))
        Label9->setText(text(view.label9));
    if (changed(&drill::CardView::label1))
        Label1->setText(text(view.label1));
    if (changed(&drill::CardView::panel4))
        Panel4->setText(text(view.panel4));

    const auto setVisible = [&](QWidget& widget, bool drill::CardView::*field) {
        if (changed(field))
            widget.setVisible(view.*field);
    };
    setVisible(*Label6, &drill::CardView::label6Visible);
    setVisible(*Label9, &drill::CardView::label9Visible);
    setVisible(*Label1, &drill::CardView::label1Visible);

    const auto setEnabled = [&](auto& control, bool drill::CardView::*field) {
        if (changed(field))
            control.setEnabled(view.*field);
    };
    setEnabled(*Susumeru, &drill::CardView::susumeruEnabled);
    setEnabled(*Modoru, &drill::CardView::modoruEnabled);
    setEnabled(*N2, &drill::CardView::n2Enabled);
    setEnabled(*N3, &drill::CardView::n3Enabled);
    setEnabled(*BitBtn2, &drill::CardView::bitBtn2Enabled);
    setEnabled(*Sakujo, &drill::CardView::sakujoEnabled);
    setEnabled(*Miru, &drill::CardView::miruEnabled);
    setEnabled(*Button2, &drill::CardView::button2Enabled);
    if (changed(&drill::CardView::n4Checked))
        N4->setChecked(view.n4Checked);
    if (changed(&drill::CardView::bitBtn2Caption))
        BitBtn2->setText(QString::fromStdString(view.bitBtn2Caption));

    shown_ = view;
    speech_->cardShown();
}

void TForm1::applyLoadedFontSizes(int box1Points, int box2Points) {
    setPointSize(*Label6, box1Points);
    setPointSize(*Label9, box2Points);
}

} // namespace ui
