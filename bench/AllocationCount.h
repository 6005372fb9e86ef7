#pragma once
// Heap allocations of the benchmark executable, counted (by the replaced global
// operator new) only while g_countAllocations is on.
#include <atomic>

namespace quarry::bench {

extern std::atomic<bool> g_countAllocations;
extern std::atomic<long long> g_allocations;

}  // namespace quarry::bench
