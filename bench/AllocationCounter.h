#pragma once
// Counts heap allocations made anywhere in the benchmark process (global operator new is
// replaced in AllocationCounter.cpp), so benchmarks can report allocations per frame.

#include <cstdint>

namespace bench {

uint64_t AllocationCount();

}  // namespace bench
