#pragma once
// Counts heap allocations made anywhere in the benchmark process (global operator new is
// replaced in AllocationCounter.cpp), so benchmarks can report allocations per frame. With
// SHATTER_ALLOC_BACKTRACE=1 in the environment, an AllocationTrace prints the call stack of
// every allocation made while it lives, to find where a steady frame allocates.

#include <cstdint>

namespace bench {

uint64_t AllocationCount();

/// While one lives (and the environment asks for it), each allocation on any thread writes
/// its size and backtrace to standard error. Nothing otherwise.
class AllocationTrace {
public:
    AllocationTrace();
    ~AllocationTrace();
    AllocationTrace(const AllocationTrace&) = delete;
    AllocationTrace& operator=(const AllocationTrace&) = delete;
};

}  // namespace bench
