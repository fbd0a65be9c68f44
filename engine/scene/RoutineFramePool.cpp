#include "engine/scene/RoutineFramePool.h"

#include <array>
#include <new>

namespace engine {
namespace {

/// Frames are rounded up to a multiple of this; larger than the last class go to the heap.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // up to 2 KiB
/// Most free blocks a thread keeps per class: the rest go back to the heap.
constexpr std::size_t kMostCachedPerClass = 256;

struct FreeBlock {
    FreeBlock* next;
};

/// Set once this thread's cache is gone (frames freed during the thread's last destructors go
/// straight to the heap).
thread_local bool tCacheGone = false;

class ThreadCache {
public:
    ThreadCache() = default;
    ~ThreadCache() {
        tCacheGone = true;
        for (std::size_t c = 0; c < kClasses; ++c) {
            while (FreeBlock* block = heads_[c]) {
                heads_[c] = block->next;
                ::operator delete(block);
            }
        }
    }
    ThreadCache(const ThreadCache&) = delete;
    ThreadCache& operator=(const ThreadCache&) = delete;

    void* Take(std::size_t c) {
        FreeBlock* block = heads_[c];
        if (!block) {
            return ::operator new((c + 1) * kGranule);
        }
        heads_[c] = block->next;
        --counts_[c];
        return block;
    }
    void Give(void* memory, std::size_t c) {
        if (counts_[c] >= kMostCachedPerClass) {
            ::operator delete(memory);
            return;
        }
        auto* block = static_cast<FreeBlock*>(memory);
        block->next = heads_[c];
        heads_[c] = block;
        ++counts_[c];
    }
    std::size_t Cached() const {
        std::size_t total = 0;
        for (std::size_t count : counts_) {
            total += count;
        }
        return total;
    }

private:
    std::array<FreeBlock*, kClasses> heads_{};
    std::array<std::size_t, kClasses> counts_{};
};

ThreadCache& Cache() {
    thread_local ThreadCache cache;
    return cache;
}

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGranule;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    return c < kClasses && !tCacheGone ? Cache().Take(c) : ::operator new(size);
}

void RoutineFramePool::Free(void* block, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c < kClasses && !tCacheGone) {
        Cache().Give(block, c);
    } else {
        ::operator delete(block);
    }
}

std::size_t RoutineFramePool::CachedBlocks() {
    return tCacheGone ? 0 : Cache().Cached();
}

}  // namespace engine
