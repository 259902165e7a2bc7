#pragma once

#include <QString>
#include <exception>

namespace ui {

// The application's report of an error that no handler expected: a modal box with the
// application's title, the stop icon and one OK button, after which the program carries on.
// Catching the errors and deciding what state to carry on from is left to the handlers.
class ErrorBox {
public:
    explicit ErrorBox(QString caption);

    // Shows the error and returns when the user has closed the box. One box at a time: an
    // error that arrives while a box is open goes to the log instead of stacking a second box.
    void report(std::exception_ptr error) noexcept;

    bool isOpen() const noexcept { return open_; }

private:
    void show(const QString& text);

    QString caption_;
    bool open_ = false;
};

} // namespace ui
