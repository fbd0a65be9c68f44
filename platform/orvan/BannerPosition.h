#pragma once
// Where the Orvan Ads banner sits on the screen. Scene data stores the integer value.

namespace platform::orvan {

enum class BannerPosition : int {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomCenter = 4,
    BottomRight = 5,
    Center = 6,
};

}  // namespace platform::orvan
