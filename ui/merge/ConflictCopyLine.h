#pragma once

#include <QLabel>
#include <string>

namespace ui {

// A line at the foot of a window built to a fixed design (the drill's), below its designed
// controls, for what the program has to say of conflict copies beside the deck. Shown only while
// there is something to say, the window growing by its height then, so the design's client area
// stays as it is.
class ConflictCopyLine : public QLabel {
    Q_OBJECT
public:
    // Joins the window's own layout, hidden.
    explicit ConflictCopyLine(QWidget& window);

    // Shows the text (UTF-8), or hides the line for an empty one.
    void say(const std::string& text);

private:
    QWidget& window_;
    int addedHeight_ = 0;
};

} // namespace ui
