#pragma once
// Wall time of a stretch of benchmark code, for counters the framework does not time itself.

#include <chrono>

namespace quarry::bench {

using Clock = std::chrono::steady_clock;

/// Seconds from `t0` to now.
inline double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

}  // namespace quarry::bench
