#include "Text.h"

namespace core {

Text::Text(std::string bytes) {
    auto owned = std::make_shared<const std::string>(std::move(bytes));
    bytes_ = *owned;
    keepAlive_ = std::move(owned);
}

} // namespace core
