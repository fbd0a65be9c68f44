#pragma once
// What a watched AdMob rewarded ad grants, as the ad unit is configured.

#include <string>

namespace platform::admob {

struct Reward {
    std::string type;
    double amount = 0.0;
};

}  // namespace platform::admob
