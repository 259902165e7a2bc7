#pragma once

class QWidget;

namespace ui {

// Makes screen readers take the widget's class, a top-level window that is no QMainWindow, for
// an application window: Qt gives a plain QWidget the role of a client area, which readers
// announce as a filler. Call once per class before a window of it is shown.
void reportAsWindow(const char* className);

} // namespace ui
