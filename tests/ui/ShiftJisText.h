#pragma once

#include <QByteArray>
#include <initializer_list>

// The UTF-8 text in code page 932, as decks and user files are written on Windows.
QByteArray shiftJis(const char* utf8);

// Lines joined with CR LF, each converted to code page 932.
QByteArray shiftJisLines(std::initializer_list<const char*> lines);
