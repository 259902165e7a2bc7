/*
 * Turns an exception into message text by rethrowing it, and adds a closing period.
 */
#include "ErrorText.h"

#include <new>
#include <stdexcept>

namespace ui {

std::string messageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::bad_alloc&) {
        return "ﾒﾓﾘが不足しています";
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "原因の分からないｴﾗｰが起きました";
    }
}

std::string withClosingPeriod(std::string message) {
    // Compared as unsigned: where char is signed, a byte such as 0x82 would be negative and get no
    // period.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

} // namespace ui
