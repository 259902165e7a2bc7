#include "CarryChains.h"

#include <algorithm>

namespace app {

namespace {

constexpr int kLongestChain = 64;
constexpr std::size_t kMostAncestors = 1024;
// Carries looked at and earlier texts compared, over all walks: some 0.1 s.
constexpr std::size_t kMostSteps = std::size_t{1} << 26;

} // namespace

CarryChains::CarryChains(std::span<const review::IdentityCarry> carries)
    : carries_(carries.begin(), carries.end())
    , stepsLeft_(kMostSteps) {
    std::sort(
        carries_.begin(), carries_.end(),
        [](const review::IdentityCarry& a, const review::IdentityCarry& b) { return a.to < b.to; });
}

std::vector<review::CardIdentity> CarryChains::ancestorsOf(const review::CardIdentity& card) const {
    std::vector<review::CardIdentity> found;
    std::vector<review::CardIdentity> frontier{card};
    for (int step = 0; step < kLongestChain && !frontier.empty(); ++step) {
        std::vector<review::CardIdentity> next;
        for (const review::CardIdentity& identity : frontier) {
            for (auto carry = first(identity); carry != carries_.end() && carry->to == identity;
                 ++carry) {
                const std::size_t steps = 1 + found.size();
                if (steps > stepsLeft_)
                    return found;
                stepsLeft_ -= steps;
                if (carry->from == card ||
                    std::find(found.begin(), found.end(), carry->from) != found.end())
                    continue;
                found.push_back(carry->from);
                next.push_back(carry->from);
                if (found.size() >= kMostAncestors)
                    return found;
            }
        }
        frontier = std::move(next);
    }
    return found;
}

review::Seconds CarryChains::lastCarryInto(const review::CardIdentity& identity) const {
    review::Seconds last = 0;
    for (auto carry = first(identity); carry != carries_.end() && carry->to == identity; ++carry)
        last = std::max(last, carry->time);
    return last;
}

std::vector<review::IdentityCarry>::const_iterator
CarryChains::first(const review::CardIdentity& identity) const {
    return std::lower_bound(carries_.begin(), carries_.end(), identity,
                            [](const review::IdentityCarry& carry,
                               const review::CardIdentity& wanted) { return carry.to < wanted; });
}

} // namespace app
