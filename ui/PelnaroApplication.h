#pragma once

#include "ui/common/ErrorBox.h"

#include <QApplication>

namespace ui {

inline constexpr char kApplicationTitle[] = "Pelnaro";

// The application object: its title, the design's fonts made available, and the error box that
// reports what no handler caught. Creating the windows is left to Program, handling errors where
// they arise to each window's handlers; notify is only the last net.
class PelnaroApplication : public QApplication {
    Q_OBJECT
public:
    // argc and argv must outlive the application, as Qt keeps referring to them.
    PelnaroApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    ErrorBox& errorBox() noexcept { return errorBox_; }

private:
    ErrorBox errorBox_;
};

} // namespace ui
