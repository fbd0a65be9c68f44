#include "bench/ThreadCpuTime.h"

#include <ctime>

namespace bench {

double ThreadCpuMs() {
#ifdef __EMSCRIPTEN__
    constexpr clockid_t kClock = CLOCK_MONOTONIC;
#else
    constexpr clockid_t kClock = CLOCK_THREAD_CPUTIME_ID;
#endif
    timespec t{};
    clock_gettime(kClock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace bench
