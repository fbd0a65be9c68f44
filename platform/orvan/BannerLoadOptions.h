#pragma once
// The callbacks of one Orvan Ads banner load.

#include <string>

#include "platform/sim/Callback.h"

namespace platform::orvan {

struct BannerLoadOptions {
    Callback<> loadCallback;
    Callback<std::string> errorCallback;  ///< the error's message
};

}  // namespace platform::orvan
