#include "ErrorReport.h"

#include "core/Errors.h"

#include <new>

namespace reliability {

std::string errorRaisedBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const core::EStringListError& error) {
        return std::string("EStringListError: ") + error.what();
    } catch (const core::EFOpenError& error) {
        return std::string("EFOpenError: ") + error.what();
    } catch (const core::EFCreateError& error) {
        return std::string("EFCreateError: ") + error.what();
    } catch (const core::EWriteError& error) {
        return std::string("EWriteError: ") + error.what();
    } catch (const core::EReadError& error) {
        return std::string("EReadError: ") + error.what();
    } catch (const core::ELineLimitError& error) {
        return std::string("ELineLimitError: ") + error.what();
    } catch (const std::bad_alloc&) {
        return "bad_alloc";
    } catch (const std::exception& error) {
        return std::string("other: ") + error.what();
    }
    return "none";
}

} // namespace reliability
