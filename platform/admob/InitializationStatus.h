#pragma once
// What the AdMob SDK reports when its start-up completes: the state of each adapter.

#include <map>
#include <string>

namespace platform::admob {

struct InitializationStatus {
    /// Adapter name -> ready.
    std::map<std::string, bool> adapters;
};

}  // namespace platform::admob
