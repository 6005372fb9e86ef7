#pragma once
// Size-class slab allocation for components. Components of one class have one size, so
// they sit side by side in memory and the per-frame walk over them streams through the
// cache instead of hopping across the heap. Single-threaded, like the engine.
#include <cstddef>

namespace quarry::detail {

void* SlabAllocate(std::size_t size);
void SlabFree(void* p, std::size_t size) noexcept;

}  // namespace quarry::detail
