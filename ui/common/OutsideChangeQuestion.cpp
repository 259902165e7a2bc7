#include "OutsideChangeQuestion.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>

namespace ui {
namespace {

QString shownName(const std::filesystem::path& file) {
    return QFile::decodeName(file.filename().c_str());
}

} // namespace

core::OutsideChangeAnswer askAboutOutsideChange(QWidget& owner, const std::filesystem::path& file) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8("ファイルが変更されています"),
                    QString::fromUtf8("「%1」は、読み込んだ後（または前回の保存の後）に、"
                                      "ほかのプログラムで変更されています。\n\n"
                                      "読み込み直す: ファイルの内容を読み込みます。"
                                      "保存していない変更は失われます。\n"
                                      "上書き保存: ほかのプログラムでの変更を消して、"
                                      "この内容で保存します。\n"
                                      "別名で保存: 別のファイルに保存します。")
                        .arg(shownName(file)),
                    QMessageBox::NoButton, &owner);
    box.setObjectName(QStringLiteral("outsideChangeQuestion"));
    QPushButton* reload =
        box.addButton(QString::fromUtf8("読み込み直す(&R)"), QMessageBox::DestructiveRole);
    QPushButton* overwrite =
        box.addButton(QString::fromUtf8("上書き保存(&O)"), QMessageBox::AcceptRole);
    QPushButton* elsewhere =
        box.addButton(QString::fromUtf8("別名で保存(&A)"), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QString::fromUtf8("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(elsewhere);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == reload)
        return core::OutsideChangeAnswer::Reload;
    if (box.clickedButton() == overwrite)
        return core::OutsideChangeAnswer::SaveAnyway;
    if (box.clickedButton() == elsewhere)
        return core::OutsideChangeAnswer::SaveElsewhere;
    return core::OutsideChangeAnswer::Cancel;
}

bool askToReloadAfterOutsideChange(QWidget& owner, const std::filesystem::path& file,
                                   bool unsaved) {
    QString text =
        QString::fromUtf8("「%1」が、ほかのプログラムで変更されました。").arg(shownName(file));
    text += unsaved ? QString::fromUtf8("\n\n読み込み直すと、保存していない変更は失われます。"
                                        "読み込み直さなければ、次の保存の前にもう一度確かめます。"
                                        "読み込み直しますか？")
                    : QString::fromUtf8("\n\n読み込み直しますか？");
    QMessageBox box(QMessageBox::Question, QString::fromUtf8("ファイルが変更されました"), text,
                    QMessageBox::NoButton, &owner);
    box.setObjectName(QStringLiteral("outsideChangeNotice"));
    QPushButton* reload =
        box.addButton(QString::fromUtf8("読み込み直す(&R)"), QMessageBox::AcceptRole);
    QPushButton* keep =
        box.addButton(QString::fromUtf8("このまま続ける(&K)"), QMessageBox::RejectRole);
    box.setDefaultButton(unsaved ? keep : reload);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == reload;
}

bool mayDropOthersChanges(QWidget& owner) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8("読込"),
                    QString::fromUtf8("デッキ編集などで変えた、保存していない変更があります。"
                                      "別のデッキを読み込むと、その変更は失われます。"
                                      "読み込みますか？"),
                    QMessageBox::NoButton, &owner);
    box.setObjectName(QStringLiteral("dropChangesQuestion"));
    QPushButton* load = box.addButton(QString::fromUtf8("読み込む(&L)"), QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton(QString::fromUtf8("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == load;
}

} // namespace ui
