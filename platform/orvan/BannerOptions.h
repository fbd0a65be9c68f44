#pragma once
// The callbacks of one Orvan Ads banner show.

#include "platform/sim/Callback.h"

namespace platform::orvan {

struct BannerOptions {
    Callback<> clickCallback;
    Callback<> hideCallback;
    Callback<> showCallback;
};

}  // namespace platform::orvan
