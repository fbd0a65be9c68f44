#pragma once
// Where routine coroutine frames live: blocks of a few sizes, kept on a free list of the
// thread that freed them and handed out again, so a routine started every frame (a reload
// waiting while the magazine is empty) does not reach the heap once its size has been seen.
// Used by Routine's promise; each thread's cache is freed when the thread ends.

#include <cstddef>

namespace engine {

class RoutineFramePool {
public:
    /// A block of at least `size` bytes, aligned for any coroutine frame.
    static void* Allocate(std::size_t size);
    /// Gives back a block from Allocate of that same size.
    static void Free(void* block, std::size_t size) noexcept;
    /// Blocks this thread holds for reuse (for tests).
    static std::size_t CachedBlocks();
};

}  // namespace engine
