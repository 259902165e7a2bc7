#pragma once

#include "ErrorBox.h"

#include <exception>

namespace ui {

// Runs a window's command where a handler meets Qt: the window then shows what the command did up
// to an error, and the first error reaches the error box instead of escaping into Qt.
template <typename Command, typename Show>
void runCommandThenShow(ErrorBox& errorBox, Command command, Show show) {
    std::exception_ptr error;
    try {
        command();
    } catch (...) {
        error = std::current_exception();
    }
    try {
        show();
    } catch (...) {
        if (!error)
            error = std::current_exception();
    }
    if (error)
        errorBox.report(error);
}

} // namespace ui
