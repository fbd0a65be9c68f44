#pragma once
// The fuzz targets' invariant check: a broken invariant aborts, which libFuzzer reports as a
// crash and keeps the input of.

#include <cstdlib>

namespace fuzz {

inline void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace fuzz
