#pragma once
// Counting what the ad tests' simulated SDKs were asked to do.

#include <string>
#include <vector>

#include "platform/sim/SdkCall.h"

namespace game::test {

/// Calls of `operation`, on `target` (an ad unit or placement) unless it is empty.
inline int CountCalls(const std::vector<platform::SdkCall>& calls, const std::string& operation,
                      const std::string& target = "") {
    int n = 0;
    for (const auto& call : calls) {
        n += call.operation == operation && (target.empty() || call.target == target);
    }
    return n;
}

}  // namespace game::test
