#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh temporary folder that is the current folder while the object lives, as the program
// looks for its user file in the current folder. Writes the files a test needs.
class WorkingFolder {
public:
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    // Writes the bytes to a file of the folder and returns its full path.
    QString write(const QString& name, const QByteArray& bytes) const;
    QString path(const QString& name) const;

private:
    QTemporaryDir folder_;
    QString previous_;
};

// The UTF-8 text in code page 932, as decks and user files are written on Windows.
QByteArray shiftJis(const char* utf8);

// Lines joined with CR LF, each converted to code page 932.
QByteArray shiftJisLines(std::initializer_list<const char*> lines);
