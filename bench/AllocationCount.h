#pragma once
// Heap allocations of the benchmark executable, counted (by the replaced global
// operator new) only while g_countAllocations is on.
#include <atomic>

namespace quarry::bench {

extern std::atomic<bool> g_countAllocations;
extern std::atomic<long long> g_allocations;

/// Counts the allocations made in its lifetime.
class CountAllocations {
public:
    CountAllocations() {
        g_allocations.store(0, std::memory_order_relaxed);
        g_countAllocations.store(true, std::memory_order_relaxed);
    }
    ~CountAllocations() { g_countAllocations.store(false, std::memory_order_relaxed); }
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    long long count() const { return g_allocations.load(std::memory_order_relaxed); }
};

}  // namespace quarry::bench
