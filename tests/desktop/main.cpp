#include "AccessibilityTest.h"
#include "HugeLineTest.h"
#include "ProgramIconTest.h"
#include "ScreenEncodingTest.h"

#include <QApplication>
#include <QTest>
#include <cstring>
#include <memory>

// Runs the test class named by the first argument, so each class is a test of its own; the
// remaining arguments go to Qt Test.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 2) {
        qWarning("usage: %s <test class> [Qt Test options]", argv[0]);
        return 2;
    }
    std::unique_ptr<QObject> test;
    if (std::strcmp(argv[1], "ScreenEncodingTest") == 0)
        test = std::make_unique<ScreenEncodingTest>();
    else if (std::strcmp(argv[1], "AccessibilityTest") == 0)
        test = std::make_unique<AccessibilityTest>();
    else if (std::strcmp(argv[1], "ProgramIconTest") == 0)
        test = std::make_unique<ProgramIconTest>();
    else if (std::strcmp(argv[1], "HugeLineTest") == 0)
        test = std::make_unique<HugeLineTest>();
    if (!test) {
        qWarning("no test class %s", argv[1]);
        return 2;
    }
    argv[1] = argv[0];
    return QTest::qExec(test.get(), argc - 1, argv + 1);
}
