#include "FontColourChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace ui {
namespace {

struct NamedColour {
    const char* name;
    QColor colour;
};

const NamedColour kColours[] = {
    {"黒", QColor(0, 0, 0)},         {"栗色", QColor(128, 0, 0)},
    {"緑", QColor(0, 128, 0)},       {"オリーブ", QColor(128, 128, 0)},
    {"紺", QColor(0, 0, 128)},       {"紫", QColor(128, 0, 128)},
    {"青緑", QColor(0, 128, 128)},   {"灰色", QColor(128, 128, 128)},
    {"銀色", QColor(192, 192, 192)}, {"赤", QColor(255, 0, 0)},
    {"黄緑", QColor(0, 255, 0)},     {"黄", QColor(255, 255, 0)},
    {"青", QColor(0, 0, 255)},       {"赤紫", QColor(255, 0, 255)},
    {"水色", QColor(0, 255, 255)},   {"白", QColor(255, 255, 255)},
};

QPixmap swatch(const QColor& colour) {
    QPixmap pixmap(24, 12);
    pixmap.fill(colour);
    return pixmap;
}

// The dialog's effects box holds its check boxes; without one the colour goes below the rest.
QLayout& effectsLayout(QFontDialog& dialog) {
    for (QCheckBox* effect : dialog.findChildren<QCheckBox*>()) {
        auto* group = qobject_cast<QGroupBox*>(effect->parentWidget());
        if (group != nullptr && group->layout() != nullptr)
            return *group->layout();
    }
    return *dialog.layout();
}

} // namespace

FontColourChoice::FontColourChoice(QFontDialog& dialog, const QColor& current)
    : list_(new QComboBox(&dialog)) {
    list_->setObjectName(QStringLiteral("FontColour"));
    for (const NamedColour& named : kColours)
        list_->addItem(swatch(named.colour), QString::fromUtf8(named.name),
                       QVariant::fromValue(named.colour));
    int index = list_->findData(QVariant::fromValue(current));
    if (index < 0) {
        // A colour outside the list, such as a window-text colour of the desktop's own.
        list_->insertItem(0, swatch(current), QString::fromUtf8("現在の色"),
                          QVariant::fromValue(current));
        index = 0;
    }
    list_->setCurrentIndex(index);

    auto* label = new QLabel(QString::fromUtf8("色(&C):"), &dialog);
    label->setBuddy(list_);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(list_, 1);
    QLayout& effects = effectsLayout(dialog);
    if (auto* box = qobject_cast<QBoxLayout*>(&effects)) {
        box->addLayout(row);
    } else {
        auto* holder = new QWidget(&dialog);
        holder->setLayout(row);
        effects.addWidget(holder);
    }
}

QColor FontColourChoice::colour() const {
    return list_->currentData().value<QColor>();
}

} // namespace ui
