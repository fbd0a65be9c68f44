/*
 * Checks a condition at run time; when it is false, its source text, its place and a hint go to
 * stderr and the process aborts.
 */
#pragma once
// Programming errors (a broken invariant): abort with a hint of what to fix.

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
