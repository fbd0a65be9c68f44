#pragma once
// What a successful review request hands back: the ticket that launching the flow needs.
// Opaque to the game; a default-made one is no ticket and cannot be launched.

#include <cstdint>

namespace platform {

struct ReviewInfo {
    uint64_t ticket = 0;  ///< 0: none (the request failed)

    bool IsValid() const { return ticket != 0; }
};

}  // namespace platform
