// The counting replacements of the global allocation operators (see AllocationCounter.h).
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"

namespace quarry::bench {
std::atomic<bool> g_countAllocations{false};
std::atomic<long long> g_allocations{0};
}  // namespace quarry::bench

using quarry::bench::g_allocations;
using quarry::bench::g_countAllocations;

// The replacements pair malloc with free by design; GCC cannot see that through the
// replaced operators and warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_countAllocations.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
