#pragma once
// Programming errors (a broken invariant): abort with a hint of what to fix, in every build,
// release and web ones too. What would follow a broken invariant (a service that is not
// there, the value of a failed Result) is a wild read, not a fallback; the checks are single
// comparisons outside inner loops; and the tests, built optimised, keep them. Expected
// failures are no assertions: they return a Result (engine/core/Result.h).

#include <cstdio>
#include <cstdlib>

// The do/while (0) makes this one statement, so it fits an unbraced if/else.
#define SHATTER_ASSERT(cond, hint)                                                                \
    do {                                                                                          \
        if (!(cond)) {                                                                            \
            std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, #cond, \
                         hint);                                                                   \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)
