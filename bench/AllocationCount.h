#pragma once
// The benchmark executable's count of heap allocations (operator new is replaced in
// bench_hunt.cpp): `allocations` grows by one per allocation while `countAllocations` is set.
#include <atomic>

namespace quarry::bench {

extern std::atomic<bool> countAllocations;
extern std::atomic<long long> allocations;

}  // namespace quarry::bench
