#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {

// Index of the key at or before `time` and the blend factor towards the next key.
std::pair<size_t, float> Locate(const std::vector<float>& times, float time) {
    if (time <= times.front()) {
        return {0, 0.0f};
    }
    if (time >= times.back()) {
        return {times.size() - 1, 0.0f};
    }
    const size_t next =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const size_t prev = next - 1;
    const float span = times[next] - times[prev];
    return {prev, span > 0.0f ? (time - times[prev]) / span : 0.0f};
}

}  // namespace

Vec3 AnimationClip::SampleVector(const Track& track, float time) {
    const auto [i, t] = Locate(track.times, time);
    return t == 0.0f ? track.values[i] : glm::mix(track.values[i], track.values[i + 1], t);
}

Quat AnimationClip::SampleRotation(const Track& track, float time) {
    return QuatFromEulerDegrees(SampleVector(track, time));
}

}  // namespace engine
