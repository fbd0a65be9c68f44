#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out (0 at 0, 1 at 1; Back
// overshoots in between).

#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
    OutBounce,
};

/// The eased value of t, with t clamped to 0..1.
float EaseValue(Ease ease, float t);
/// The curve named as in the enumeration ("OutQuad"); false when there is none.
bool EaseFromName(std::string_view name, Ease* out);
const char* EaseName(Ease ease);

}  // namespace engine
