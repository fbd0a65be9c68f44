#include "bench/AllocationCounter.h"

#include <unistd.h>
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define SHATTER_HAS_BACKTRACE 1
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> gAllocations{0};
std::atomic<int> gTraceDepth{0};     // live AllocationTraces: every thread's allocations count
thread_local bool tInTrace = false;  // the trace itself must not trace its own allocations

bool TraceWanted() {
    // Read once and kept, so the constructor and destructor of a trace agree and the depth returns
    // to zero.
    static const bool wanted = [] {
        const char* value = std::getenv("SHATTER_ALLOC_BACKTRACE");
        return value != nullptr && value[0] == '1';
    }();
    return wanted;
}

void Trace(std::size_t size) {
    tInTrace = true;
    char line[64];
    const int length = std::snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    (void)!write(STDERR_FILENO, line, static_cast<size_t>(length));
#ifdef SHATTER_HAS_BACKTRACE  // WebAssembly has no backtrace: the size alone
    void* frames[32];
    const int n = backtrace(frames, 32);
    backtrace_symbols_fd(frames + 1, n - 1, STDERR_FILENO);
#endif
    tInTrace = false;
}
}  // namespace

namespace bench {
uint64_t AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

AllocationTrace::AllocationTrace() {
    if (TraceWanted()) {
#ifdef SHATTER_HAS_BACKTRACE
        static const bool warmed = [] {
            void* warm[1];
            backtrace(warm, 1);  // loads the unwinder now: its own allocation is not traced
            return true;
        }();
        (void)warmed;
#endif
        ++gTraceDepth;
    }
}

AllocationTrace::~AllocationTrace() {
    if (TraceWanted()) {
        --gTraceDepth;
    }
}
}  // namespace bench

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTraceDepth.load(std::memory_order_relaxed) > 0 && !tInTrace) {
        Trace(size);
    }
    // malloc(0) may return null, which would be taken for exhausted memory.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards to the single form, so an array is counted once.
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
