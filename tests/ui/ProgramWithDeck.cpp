#include "ProgramWithDeck.h"

#include "QtPath.h"
#include "ShiftJisText.h"

#include <QAbstractItemView>
#include <QLineEdit>

void chooseFile(QFileDialog& dialog, const QString& path) {
    dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"))->clearSelection();
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
    static_cast<QDialog&>(dialog).accept();
}

QByteArray cardDeck() {
    return shiftJisLines({"構文テスト", "3", "12",                               // header
                          "I am a student.", "私は学生です。", "be動詞",         // card 1
                          "<b>x</b>", "<img src=\"file:///no/such.png\">", "E2", // card 2
                          "Q3", "A3", "E3"});                                    // card 3
}
