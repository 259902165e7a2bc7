#pragma once

#include <exception>
#include <string>

namespace ui {

// The text of an error as the error box shows it. How it is shown is left to the error box.

// The error's own message; memory exhaustion and errors that carry no message get a sentence
// of their own.
std::string messageOf(std::exception_ptr error);

// Appends a "." unless the message is empty or its last byte sorts at or below "." (")" and
// "." itself do; every byte of a multi-byte character sorts above).
std::string withClosingPeriod(std::string message);

} // namespace ui
