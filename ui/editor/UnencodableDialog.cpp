#include "UnencodableDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

using Kind = deck::EditorDialogs::UnencodableAnswer::Kind;

UnencodableDialog::UnencodableDialog(const QString& text, const QStringList& characters,
                                     bool substitutesOffered, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("UnencodableDialog"));
    setWindowTitle(QString::fromUtf8("保存できない文字"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);

    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("unencodableList"));
    list->setAccessibleName(QString::fromUtf8("保存できない文字の一覧（選ぶとそのセルへ）"));
    list->addItems(characters);
    layout->addWidget(list);
    const auto goTo = [this, list](QListWidgetItem* item) {
        finishWith({Kind::GoTo, list->row(item)});
    };
    connect(list, &QListWidget::itemClicked, this, goTo);
    connect(list, &QListWidget::itemActivated, this, goTo);

    auto* buttons = new QDialogButtonBox(this);
    if (substitutesOffered) {
        QPushButton* substitute = buttons->addButton(QString::fromUtf8("代わりの文字に置き換える"),
                                                     QDialogButtonBox::ActionRole);
        substitute->setObjectName(QStringLiteral("substituteButton"));
        connect(substitute, &QPushButton::clicked, this, [this] {
            finishWith({Kind::Substitute, -1});
        });
    }
    QPushButton* utf8 =
        buttons->addButton(QString::fromUtf8("UTF-8 で保存"), QDialogButtonBox::AcceptRole);
    utf8->setObjectName(QStringLiteral("saveAsUtf8Button"));
    connect(utf8, &QPushButton::clicked, this, [this] { finishWith({Kind::SaveAsUtf8, -1}); });
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setText(QString::fromUtf8("キャンセル"));
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, [this] { finishWith({Kind::Cancel, -1}); });
    layout->addWidget(buttons);
}

void UnencodableDialog::finishWith(deck::EditorDialogs::UnencodableAnswer answer) {
    answer_ = answer;
    done(answer.kind == Kind::Cancel ? QDialog::Rejected : QDialog::Accepted);
}

} // namespace ui
