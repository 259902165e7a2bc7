// Runs one test class, named as the first argument, or all of them; the rest of the arguments
// go to Qt Test.
#include "TestRegistry.h"
#include "ui/PelnaroApplication.h"

#include <cstring>
#include <vector>

std::map<std::string, TestRunner>& testRegistry() {
    static std::map<std::string, TestRunner> registry;
    return registry;
}

int main(int argc, char* argv[]) {
    ui::PelnaroApplication application(argc, argv);
    // Tests close windows all the time; that must never end the application under them.
    application.setQuitOnLastWindowClosed(false);

    std::vector<char*> testArguments{argv[0]};
    std::string selected;
    for (int i = 1; i < argc; ++i) {
        if (selected.empty() && testRegistry().count(argv[i]) != 0)
            selected = argv[i];
        else
            testArguments.push_back(argv[i]);
    }

    int failures = 0;
    for (const auto& [name, run] : testRegistry()) {
        if (selected.empty() || selected == name)
            failures += run(static_cast<int>(testArguments.size()), testArguments.data());
    }
    return failures == 0 ? 0 : 1;
}
