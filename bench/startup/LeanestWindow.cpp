// The leanest Qt Widgets program there is: one top-level label, shown, nothing else. Its
// start-up is the floor the program's own start-up is held against.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Pelnaro"));
    label.show();
    return application.exec();
}
