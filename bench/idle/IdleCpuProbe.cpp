// Measures the CPU time the main window takes while it sits idle with card 1 on show, its
// one-second timer ticking and the auto-advance off. Card 1's question is either a normal line
// or one line of the given size; the deck is loaded and the card shown before measuring starts.
//
//   idle_cpu_probe QUESTION_MEGABYTES SECONDS    prints "<CPU milliseconds>"
//
// Run it on the offscreen platform (QT_QPA_PLATFORM=offscreen); measure_idle.sh does.
#include "CurrentFolder.h"
#include "FakeDialogs.h"
#include "TemporaryFolder.h"
#include "ui/PelnaroApplication.h"
#include "ui/drill/TForm1.h"

#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>

namespace {

double cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void runEventLoop(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void writeDeck(const std::filesystem::path& path, long questionBytes) {
    std::ofstream deck(path, std::ios::binary);
    deck << "Idle\r\n2\r\n12\r\n";
    if (questionBytes > 0)
        deck << std::string(static_cast<std::size_t>(questionBytes), 'Q');
    else
        deck << "He is too young to drive.";
    deck << "\r\nAnswer\r\nNote\r\nQ2\r\nA2\r\nE2\r\n";
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s QUESTION_MEGABYTES SECONDS\n", argv[0]);
        return 2;
    }
    const long questionBytes = std::atol(argv[1]) * 1024 * 1024;
    const int seconds = std::atoi(argv[2]);
    int qtArgumentCount = 1;
    char* qtArguments[] = {argv[0], nullptr};
    ui::PelnaroApplication application(qtArgumentCount, qtArguments);

    testing_support::TemporaryFolder folder;
    testing_support::CurrentFolder current(folder.path());
    testing_support::writeFile(folder / "user103.txt", "Idle\r\n5103\r\nPrompt\r\n");
    const std::filesystem::path deck = folder / "deck.dat";
    writeDeck(deck, questionBytes);

    testing_support::FakeDialogs dialogs;
    dialogs.standingOpenAnswer = deck;
    ui::Form1Seams seams;
    seams.dialogs = &dialogs;
    ui::TForm1 form(application.errorBox(), std::make_shared<core::SharedDeck>(), seams);
    form.FormCreate();
    form.show();
    form.YomikomiClick();
    form.SusumeruClick();
    // Lets the first paint of the card and any settling work finish before measuring.
    runEventLoop(1500);

    const double before = cpuMilliseconds();
    runEventLoop(seconds * 1000);
    std::printf("%.1f\n", cpuMilliseconds() - before);
    return 0;
}
