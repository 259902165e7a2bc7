// The least a Qt Widgets program can show: one window with one label. Its start-up is the floor
// the program's own start-up is measured against.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(526, 360);
    QLabel label(QStringLiteral("Pelnaro"), &window);
    label.move(20, 20);
    window.show();
    return application.exec();
}
