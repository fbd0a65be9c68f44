#pragma once
// How the simulated network treats one ad format (or one Orvan placement): fill rate, load
// latency, how long a shown ad stays up, and scripted failures. Plain data, read from the
// "ads" section of the simulation file (AdSimSettings).

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct AdProfile {
    float fill = 1.0f;    ///< chance that a load fills, 0..1
    int latencyMs = 300;  ///< load request to loaded/failed event, milliseconds
    int showMs = 3000;    ///< headless: a shown ad closes by itself after this long
    /// Load attempts of this format (1 = the first load) that fail whatever the fill.
    std::vector<int> failLoads;
    /// Show attempts of this format that fail to show.
    std::vector<int> failShows;
    std::string errorMessage = "Scripted failure";  ///< message of a scripted failure
    std::string rewardType = "coins";               ///< AdMob rewarded: what the reward is
    double rewardAmount = 10.0;                     ///< AdMob rewarded: how much
    std::string paidCurrency = "USD";               ///< paid event of a shown ad
    int64_t paidMicros = 1500;                      ///< paid event value; 0: no paid event
    /// Orvan: how a shown placement ends ("completed", "skipped" or "undetermined").
    std::string completion = "completed";

    bool FailsLoad(int attempt) const { return Contains(failLoads, attempt); }
    bool FailsShow(int attempt) const { return Contains(failShows, attempt); }

private:
    static bool Contains(const std::vector<int>& list, int value) {
        for (int v : list) {
            if (v == value) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace platform
