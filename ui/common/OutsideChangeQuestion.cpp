#include "OutsideChangeQuestion.h"

#include "ChoiceBox.h"
#include "core/Errors.h"

namespace ui {
namespace {

QString shownName(const std::filesystem::path& file) {
    return QString::fromStdString(core::displayPath(file.filename()));
}

} // namespace

core::OutsideChangeAnswer askAboutOutsideChange(QWidget& owner, const std::filesystem::path& file) {
    const int answer = askWithChoices(
        owner, QMessageBox::Warning, QString::fromUtf8("ファイルが変更されています"),
        QString::fromUtf8("「%1」は、読み込んだ後（または前回の保存の後）に、"
                          "ほかのプログラムで変更されています。\n\n"
                          "読み込み直す: ファイルの内容を読み込みます。"
                          "保存していない変更は失われます。\n"
                          "上書き保存: ほかのプログラムでの変更を消して、この内容で保存します。\n"
                          "別名で保存: 別のファイルに保存します。")
            .arg(shownName(file)),
        {{QString::fromUtf8("読み込み直す(&R)"), QMessageBox::DestructiveRole},
         {QString::fromUtf8("上書き保存(&O)"), QMessageBox::AcceptRole},
         {QString::fromUtf8("別名で保存(&A)"), QMessageBox::ActionRole},
         {QString::fromUtf8("キャンセル"), QMessageBox::RejectRole}},
        2, 3, QStringLiteral("outsideChangeQuestion"));
    static constexpr core::OutsideChangeAnswer kAnswers[] = {
        core::OutsideChangeAnswer::Reload, core::OutsideChangeAnswer::SaveAnyway,
        core::OutsideChangeAnswer::SaveElsewhere, core::OutsideChangeAnswer::Cancel};
    return kAnswers[answer];
}

bool askToReloadAfterOutsideChange(QWidget& owner, const std::filesystem::path& file,
                                   bool unsaved) {
    QString text =
        QString::fromUtf8("「%1」が、ほかのプログラムで変更されました。").arg(shownName(file));
    text += unsaved ? QString::fromUtf8("\n\n読み込み直すと、保存していない変更は失われます。"
                                        "読み込み直さなければ、次の保存の前にもう一度確かめます。"
                                        "読み込み直しますか？")
                    : QString::fromUtf8("\n\n読み込み直しますか？");
    return askWithChoices(owner, QMessageBox::Question,
                          QString::fromUtf8("ファイルが変更されました"), text,
                          {{QString::fromUtf8("読み込み直す(&R)"), QMessageBox::AcceptRole},
                           {QString::fromUtf8("このまま続ける(&K)"), QMessageBox::RejectRole}},
                          unsaved ? 1 : 0, 1, QStringLiteral("outsideChangeNotice")) == 0;
}

bool mayDropOthersChanges(QWidget& owner) {
    return askWithChoices(owner, QMessageBox::Warning, QString::fromUtf8("読込"),
                          QString::fromUtf8("デッキ編集などで変えた、保存していない変更があります。"
                                            "別のデッキを読み込むと、その変更は失われます。"
                                            "読み込みますか？"),
                          {{QString::fromUtf8("読み込む(&L)"), QMessageBox::AcceptRole},
                           {QString::fromUtf8("キャンセル"), QMessageBox::RejectRole}},
                          1, 1, QStringLiteral("dropChangesQuestion")) == 0;
}

} // namespace ui
