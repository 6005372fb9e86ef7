#pragma once
// The float values that outside input must never let through.

#include <limits>

namespace quarry::testing {

inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace quarry::testing
