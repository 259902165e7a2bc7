#pragma once

#include <functional>
#include <string>

namespace reliability {

// Runs action and names what it raised as "Kind: message", or "none". Tests compare the whole
// text, so a wrong kind and a wrong message both show in one line.
std::string errorRaisedBy(const std::function<void()>& action);

} // namespace reliability
