#pragma once
// The screen orientation an app-open ad is requested for.

namespace platform::admob {

enum class ScreenOrientation : int { Portrait = 0, LandscapeLeft = 1, LandscapeRight = 2 };

inline const char* ScreenOrientationName(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait:
            return "Portrait";
        case ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
    }
    return "Unknown";
}

}  // namespace platform::admob
