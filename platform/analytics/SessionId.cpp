/*
 * Joins two 32-bit entropy draws into one number, zero-padded so short values keep their width.
 */
#include "platform/analytics/SessionId.h"

#include <cstdint>
#include <random>

#include <fmt/core.h>

namespace platform {

std::string NewSessionId() {
    std::random_device entropy;
    const uint64_t id = (uint64_t{entropy()} << 32) | entropy();
    return fmt::format("{:016x}", id);
}

}  // namespace platform
