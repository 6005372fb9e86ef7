#include "platform/core/SlabAllocator.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace quarry::detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every component gets its own heap block, so a use after free
// is still caught.
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooledSize = 1024;
constexpr std::size_t kSlotsPerBlock = 256;

struct FreeSlot {
    FreeSlot* next;
};

struct SizeClass {
    std::size_t slotSize = 0;
    FreeSlot* freeList = nullptr;
    struct AlignedFree {
        void operator()(std::byte* p) const { ::operator delete[](p, std::align_val_t{64}); }
    };
    std::vector<std::unique_ptr<std::byte[], AlignedFree>> blocks;

    void* allocate() {
        if (!freeList) grow();
        FreeSlot* slot = freeList;
        freeList = slot->next;
        return slot;
    }
    void grow() {
        // Blocks start on a cache line, so a 64-byte slot never straddles two.
        std::unique_ptr<std::byte[], AlignedFree> block(
            new (std::align_val_t{64}) std::byte[slotSize * kSlotsPerBlock]);
        // Thread the new slots so the first handed out is the lowest address.
        for (std::size_t i = kSlotsPerBlock; i-- > 0;) {
            auto* slot = reinterpret_cast<FreeSlot*>(block.get() + i * slotSize);
            slot->next = freeList;
            freeList = slot;
        }
        blocks.push_back(std::move(block));
    }
};

SizeClass& classFor(std::size_t size) {
    // Leaked on purpose: components may be freed during static destruction.
    static auto* classes = [] {
        auto* c = new SizeClass[kMaxPooledSize / kGranule + 1];
        for (std::size_t i = 0; i <= kMaxPooledSize / kGranule; ++i) c[i].slotSize = i * kGranule;
        return c;
    }();
    return classes[(size + kGranule - 1) / kGranule];
}

}  // namespace

void* SlabAllocate(std::size_t size) {
    if (!kPooled || size > kMaxPooledSize || size == 0) return ::operator new(size);
    return classFor(size).allocate();
}

void SlabFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled || size > kMaxPooledSize || size == 0) {
        ::operator delete(p);
        return;
    }
    SizeClass& c = classFor(size);
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = c.freeList;
    c.freeList = slot;
}

}  // namespace quarry::detail
