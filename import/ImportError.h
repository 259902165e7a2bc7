#pragma once

#include "core/Errors.h"

namespace imports {

// A source that gives no cards at all, or that a reader refuses to go on with; the message says
// why in Japanese.
class ImportError : public core::Exception {
public:
    using core::Exception::Exception;
};

} // namespace imports
