#pragma once
// Compares laid-out rectangles to a hundredth of a unit, printing both on a mismatch.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Geometry.h"

namespace quarry::testing {

inline ::testing::AssertionResult SameRect(Rect got, Rect want) {
    float d = std::fabs(got.x - want.x) + std::fabs(got.y - want.y) + std::fabs(got.width - want.width) +
              std::fabs(got.height - want.height);
    if (d < 0.01f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.width << ", "
                                         << got.height << "), want (" << want.x << ", " << want.y << ", "
                                         << want.width << ", " << want.height << ")";
}

}  // namespace quarry::testing
