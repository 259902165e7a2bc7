#pragma once

#include "drill/Drill.h"
#include "ui/common/Speaker.h"

#include <QColor>
#include <QFont>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;

namespace ui {

class ErrorBox;
class SpeechCommands;

// What tests may put in place of the main window's real dialogs and clock.
struct Form1Seams {
    // The drill's dialogs; when none are given the window asks with its own Qt dialogs.
    drill::DrillDialogs* dialogs = nullptr;
    // Calendar time in whole seconds; the system clock when none is given.
    drill::Drill::Clock clock;
    // Makes the read-aloud commands' speaker on their first use; Qt's speech engines when none
    // is given.
    SpeakerFactory speaker;
};

// The main window: the design's controls, menus and timer, each wired to its handler. Every
// handler forwards to the drill, then copies the drill's view onto the widgets; the drill
// decides everything the view shows. The font and exit commands are the window's own. Showing
// the about box is left to whoever joins the two windows.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // The drill works on deck, the one every window shares.
    TForm1(ErrorBox& errorBox, std::shared_ptr<core::SharedDeck> deck, Form1Seams seams = {});
    ~TForm1() override;

    // The start-up that follows the window's construction.
    void FormCreate();

    const drill::Drill& drill() const noexcept { return drill_; }

    void SusumeruClick();
    void ModoruClick();
    void K5Click();
    void N4Click();
    void YomikomiClick();
    void HozonClick();
    void SakujoClick();
    void Button1Click();
    void K8Click();
    void MiruClick();
    void Button2Click();
    void Button6Click();
    void BitBtn2Click();
    void N2Click();
    void N3Click();
    void Timer1Timer();
    void K10Click();
    void K11Click();
    void K1Click();
    void TojiruClick();
    void K7Click();

    // Loads a deck as Load does after its dialog.
    void loadDeckFile(const std::filesystem::path& file);
    // Asked before the window closes; false keeps it open (another window's unsaved changes
    // the user chose to keep).
    void setCloseGuard(std::function<bool()> mayClose);

signals:
    void aboutBoxRequested();
    void deckEditorRequested();
    void reviewRequested();
    void statisticsRequested();
    // 競合コピーを統合: the windows' owner finds the copy and opens the merge.
    void mergeRequested();
    // 記憶完了 moved the card on show, the card-th (from 0), to the end of the deck.
    void cardMemorised(std::int32_t card);
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The client area below the menu bar, as designed.
    static constexpr int kClientWidth = 526;

    void createActions();
    void createMenus();
    void createWidgets();
    void createBoxes(QWidget* client);
    void createCounters(QWidget* client);
    void createButtons(QWidget* client);
    void arrangeTabOrder();
    void connectHandlers();

    // Runs a drill command, shows the state it reached, and reports an error it ended with.
    template <typename Command> void runCommand(Command command);
    void render();
    void setCaption(const QString& caption);
    void keepEmptyCaptionEmpty();
    void applyLoadedFontSizes(int box1Points, int box2Points);
    void chooseBoxFont(QLabel& box);

    ErrorBox& errorBox_;
    drill::LinearRandom random_;
    std::unique_ptr<drill::DrillDialogs> ownDialogs_;
    drill::Drill drill_;
    // What the widgets show, as of the last render; nothing before the first.
    std::optional<drill::CardView> shown_;
    // FontDialog1's own font and colour: it opens with them, and keeps the ones last confirmed.
    QFont fontDialogFont_;
    QColor fontDialogColour_;
    std::unique_ptr<SpeechCommands> speech_;
    std::function<bool()> mayClose_;
    core::SharedDeck::Subscription deckSubscription_;

    QLabel* Label4 = nullptr;
    QLabel* nmon = nullptr;
    QLabel* kmon = nullptr;
    QLabel* zmon = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label6 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label9 = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Miru = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Hozon = nullptr;
    QPushButton* Yomikomi = nullptr;
    QPushButton* Sakujo = nullptr;
    QPushButton* Susumeru = nullptr;
    QLabel* Panel4 = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QMenu* K13 = nullptr;
    QMenu* K9 = nullptr;
    QMenu* K6 = nullptr;
    QAction* File1Shortcut = nullptr;
    QAction* Open1 = nullptr;
    QAction* K2 = nullptr;
    QAction* K3 = nullptr;
    QAction* N1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Modoru = nullptr;
    QAction* K12 = nullptr;
    QAction* K8 = nullptr;
    QAction* K4 = nullptr;
    QAction* K5 = nullptr;
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;
    QAction* N4 = nullptr;
    QAction* K10 = nullptr;
    QAction* K11 = nullptr;
    QAction* K1 = nullptr;
    QAction* K7 = nullptr;
    // Beyond the design: the deck editor, after the designed items of the file menu.
    QAction* DeckEditorItem = nullptr;
    // And the review of the learned cards.
    QAction* ReviewItem = nullptr;
    // And how study goes.
    QAction* StatisticsItem = nullptr;
    // And the merge of a conflict copy a file-sync tool left beside the deck.
    QAction* MergeItem = nullptr;

    QTimer* Timer1 = nullptr;
};

} // namespace ui
