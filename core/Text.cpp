#include "Text.h"

namespace core {

Text::Text(std::string bytes) {
    auto owned = std::make_shared<const std::string>(std::move(bytes));
    bytes_ = *owned;
    keepAlive_ = std::move(owned);
}

Text operator+(const Text& a, std::string_view b) {
    std::string joined;
    joined.reserve(a.size() + b.size());
    joined.append(a.view()).append(b);
    return Text(std::move(joined));
}

} // namespace core
