/*
 * Maps linear progress to eased progress and translates between curve identifiers and their text
 * names. EaseValue clamps its input and then picks one closed formula, handing the bouncing curve
 * to Bounce. The two name functions both scan kNames, so a curve has to be listed there to be
 * found in either direction. Nothing here keeps state between calls.
 */
#include "engine/anim/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {
namespace {

constexpr std::pair<Ease, const char*> kNames[] = {
    {Ease::Linear, "Linear"},         {Ease::InQuad, "InQuad"},   {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InSine, "InSine"},   {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::OutBack, "OutBack"}, {Ease::OutBounce, "OutBounce"},
};

// Four parabolas with the same steepness, each shifted sideways and raised so that neighbours meet
// at 1. For t = 0.5 the second applies: t becomes about -0.045, and 7.5625 * 0.0021 + 0.75 gives
// about 0.766.
float Bounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * std::pow(1.0f - t, 3.0f);
        case Ease::InSine:
            return 1.0f - std::cos(t * pi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * pi / 2.0f);
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(t * pi);
        // With u running from -1 to 0 the result starts at 1 - 2.70158 + 1.70158 = 0. At t = 0.5
        // it is already about 1.088, past the end value.
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            const float u = t - 1.0f;
            return 1.0f + (c1 + 1.0f) * u * u * u + c1 * u * u;
        }
        case Ease::OutBounce:
            // The end is returned directly so that rounding in the last arc cannot leave it
            // slightly off 1.
            return t >= 1.0f ? 1.0f : Bounce(t);
    }
    return t;
}

// The match is exact, case included. On failure *out is not written, so the caller's default
// survives; TweenAnimation::OnStart relies on this.
bool EaseFromName(std::string_view name, Ease* out) {
    for (const auto& [ease, text] : kNames) {
        if (name == text) {
            *out = ease;
            return true;
        }
    }
    return false;
}

const char* EaseName(Ease ease) {
    for (const auto& [e, text] : kNames) {
        if (e == ease) {
            return text;
        }
    }
    return "?";
}

}  // namespace engine
