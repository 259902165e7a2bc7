#pragma once

#include "core/Errors.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace review {

// The 21 numbers of the FSRS-6 memory model, in their published order: w0..w3 the stability
// after a first again, hard, good or easy; w4..w7 difficulty; w8..w10 stability after a recall;
// w11..w14 after a lapse; w15, w16 the hard penalty and the easy bonus; w17..w19 same-day
// reviews; w20 the decay of the forgetting curve.
using FsrsParameters = std::array<double, 21>;

// The published defaults, fitted to the reviews of many learners.
inline constexpr FsrsParameters kDefaultParameters = {
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

// The range each parameter is held to while it is fitted, as the reference optimiser clamps it
// (with same-day reviews modelled and no relearning steps): outside it the formulas can turn
// the wrong way (a recall lowering stability) or overflow.
inline constexpr FsrsParameters kLowestParameters = {
    0.001, 0.001, 0.001, 0.001, 1.0, 0.001, 0.001, 0.001, 0.0,  0.0, 0.001,
    0.001, 0.001, 0.001, 0.0,   0.0, 1.0,   0.0,   0.0,   0.01, 0.1};
inline constexpr FsrsParameters kHighestParameters = {100.0, 100.0, 100.0, 100.0, 10.0, 4.0,  4.0,
                                                      0.75,  4.5,   0.8,   3.5,   5.0,  0.25, 0.9,
                                                      4.0,   1.0,   6.0,   2.0,   2.0,  0.8,  0.8};

// Parameters that are not 21 numbers within those ranges.
class ParametersError : public core::Exception {
public:
    explicit ParametersError(const std::string& message);
};

// Each parameter moved into its range.
FsrsParameters clampedParameters(FsrsParameters parameters);
// Raises ParametersError for a parameter that is not a number or lies outside its range.
void checkParameters(const FsrsParameters& parameters);

// "0.212,1.2931,...": 21 numbers separated by commas (blanks around them allowed), checked.
// Raises ParametersError with a Japanese message naming what is wrong.
FsrsParameters parseParameters(std::string_view text);
// The parameters as parseParameters reads them, each with the digits that give it back exactly.
std::string parametersText(const FsrsParameters& parameters);
// What sets apart what a cache keeps for these parameters: nothing for the defaults, so the
// caches kept before parameters could be fitted stay good.
std::string cacheKeyOf(const FsrsParameters& parameters);

} // namespace review
