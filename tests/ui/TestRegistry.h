#pragma once

#include <functional>
#include <map>
#include <string>

// The test classes of the program, by name, so each can run as a test of its own.
using TestRunner = std::function<int(int argc, char** argv)>;

std::map<std::string, TestRunner>& testRegistry();

// Registers a Qt Test class under its own name.
#define REGISTER_UI_TEST(TestClass)                                                                \
    static const bool TestClass##Registered = [] {                                                 \
        testRegistry()[#TestClass] = [](int argc, char** argv) {                                   \
            TestClass test;                                                                        \
            return QTest::qExec(&test, argc, argv);                                                \
        };                                                                                         \
        return true;                                                                               \
    }()
