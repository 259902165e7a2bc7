#pragma once

#include <QProxyStyle>

namespace ui {

// The platform's style, except that it reads the pictures of the toolbar and menu-bar overflow
// buttons only when one is first drawn, and as the PNG files they are. Every menu bar asks for
// one as it is built, and Qt, left to guess the format, would load every image plugin at
// start-up: 2.4 million instructions and 4.8 ms of processor time, 6 % of the start-up. All
// drawing is left to the platform's style.
class ExtensionIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace ui
