#pragma once

#include <array>
#include <cmath>
#include <cstddef>

namespace review {

// A number together with its derivatives by each of the model's 21 parameters, carried through
// every operation (forward-mode differentiation): running the model's own formulas (FsrsModel.h)
// on these gives the gradient of the log loss without a second, hand-derived copy of them.
struct Derivable {
    static constexpr std::size_t kParameters = 21;
    // The slopes padded to a multiple of the vector width, which lets the compiler do each
    // operation's loop in vector instructions without a remainder loop (with ParameterFit.cpp at
    // -O3, see review/CMakeLists.txt).
    static constexpr std::size_t kSlots = 24;

    double value = 0;
    std::array<double, kSlots> slope{};

    Derivable() = default;
    // A constant: no parameter moves it.
    Derivable(double constant)
        : value(constant) {} // NOLINT(google-explicit-constructor)

    // Parameter i itself.
    static Derivable parameter(std::size_t i, double value) {
        Derivable number(value);
        number.slope[i] = 1;
        return number;
    }
};

namespace derivable {

// value, and the slope scaled: the chain rule for a function whose derivative is factor.
inline Derivable chained(double value, const Derivable& x, double factor) {
    Derivable result(value);
    for (std::size_t i = 0; i < Derivable::kSlots; ++i)
        result.slope[i] = x.slope[i] * factor;
    return result;
}

inline Derivable combined(double value, const Derivable& a, double aFactor, const Derivable& b,
                          double bFactor) {
    Derivable result(value);
    for (std::size_t i = 0; i < Derivable::kSlots; ++i)
        result.slope[i] = a.slope[i] * aFactor + b.slope[i] * bFactor;
    return result;
}

} // namespace derivable

inline Derivable operator+(const Derivable& a, const Derivable& b) {
    return derivable::combined(a.value + b.value, a, 1, b, 1);
}
inline Derivable operator-(const Derivable& a, const Derivable& b) {
    return derivable::combined(a.value - b.value, a, 1, b, -1);
}
inline Derivable operator*(const Derivable& a, const Derivable& b) {
    return derivable::combined(a.value * b.value, a, b.value, b, a.value);
}
inline Derivable operator/(const Derivable& a, const Derivable& b) {
    const double quotient = a.value / b.value;
    return derivable::combined(quotient, a, 1 / b.value, b, -quotient / b.value);
}
inline Derivable operator+(const Derivable& a, double b) {
    Derivable result = a;
    result.value += b;
    return result;
}
inline Derivable operator+(double a, const Derivable& b) {
    return b + a;
}
inline Derivable operator-(const Derivable& a, double b) {
    return a + -b;
}
inline Derivable operator-(double a, const Derivable& b) {
    return derivable::chained(a - b.value, b, -1);
}
inline Derivable operator-(const Derivable& a) {
    return derivable::chained(-a.value, a, -1);
}
inline Derivable operator*(const Derivable& a, double b) {
    return derivable::chained(a.value * b, a, b);
}
inline Derivable operator*(double a, const Derivable& b) {
    return b * a;
}
inline Derivable operator/(const Derivable& a, double b) {
    return a * (1 / b);
}
inline Derivable operator/(double a, const Derivable& b) {
    const double quotient = a / b.value;
    return derivable::chained(quotient, b, -quotient / b.value);
}

inline bool operator<(const Derivable& a, const Derivable& b) {
    return a.value < b.value;
}
inline bool operator<(const Derivable& a, double b) {
    return a.value < b;
}
inline bool operator<(double a, const Derivable& b) {
    return a < b.value;
}

inline Derivable exp(const Derivable& x) {
    const double value = std::exp(x.value);
    return derivable::chained(value, x, value);
}
inline Derivable log(const Derivable& x) {
    return derivable::chained(std::log(x.value), x, 1 / x.value);
}
// For a positive base, as the model's bases all are.
inline Derivable pow(const Derivable& base, const Derivable& exponent) {
    const double value = std::pow(base.value, exponent.value);
    return derivable::combined(value, base, exponent.value * value / base.value, exponent,
                               value * std::log(base.value));
}

} // namespace review
