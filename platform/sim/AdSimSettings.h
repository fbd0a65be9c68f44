#pragma once
// The "ads" section of the simulation file: a profile per AdMob format and per Orvan
// placement, the SDK start-up behaviour, and the seed of the networks' random draws.
// Without a file every load fills after 300 ms.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/sim/AdProfile.h"

namespace platform {

class SimulationFile;

struct AdSimSettings {
    struct Admob {
        int initLatencyMs = 100;  ///< start-up to the completion callback
        AdProfile banner;         ///< every banner view, whatever its size
        AdProfile interstitial;
        AdProfile rewarded;
        AdProfile appOpen;
    };
    struct Orvan {
        int initLatencyMs = 100;
        bool initFails = false;  ///< start-up reports a failure; every later load fails
        AdProfile banner;
        AdProfile placementDefault;                                ///< placements not listed below
        std::map<std::string, AdProfile, std::less<>> placements;  ///< by placement id

        const AdProfile& Placement(std::string_view placementId) const {
            auto it = placements.find(placementId);
            return it == placements.end() ? placementDefault : it->second;
        }
    };

    uint64_t seed = 1;  ///< seeds each network's own generator (AdMob: seed, Orvan: seed + 1)
    Admob admob;
    Orvan orvan;

    /// Reads the file's "ads" section. Each bad field logs one line naming the file and the
    /// field and keeps its default.
    static AdSimSettings FromFile(const SimulationFile& file);
};

}  // namespace platform
