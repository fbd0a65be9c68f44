// Animator controller files from outside: any bytes give null or a controller every index of
// which is in range (an Animator indexes states, clips and parameters with them unchecked);
// every problem line names the file.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/anim/AnimatorControllerLoader.h"
#include "fuzz/FuzzLogCheck.h"
#include "fuzz/FuzzRequire.h"

using fuzz::Require;

namespace {

using Controller = engine::AnimatorController;

// With three items, indices 0 to 2 pass while -1 and 3 fail; an empty vector has no valid index at
// all.
template <class T>
bool InRange(int index, const std::vector<T>& items) {
    return index >= 0 && static_cast<size_t>(index) < items.size();
}

void CheckClip(const engine::AnimationClip& clip) {
    Require(clip.length > 0.0f);
    for (const auto& track : clip.tracks) {
        // Times and values are parallel arrays, so a key found by its time at position i must have
        // a value at the same i. A track without keys is refused too.
        Require(!track.times.empty() && track.times.size() == track.values.size());
        Require(std::is_sorted(track.times.begin(), track.times.end()));
    }
    // Strict less-than lets events share a time: 0.2, 0.5, 0.5 passes, 0.5, 0.2 fails.
    Require(std::is_sorted(clip.events.begin(), clip.events.end(),
                           [](const auto& a, const auto& b) { return a.time < b.time; }));
}

void CheckLayer(const Controller& c, const Controller::Layer& layer) {
    // A layer without states has nothing to start in, so its defaultState is not looked at.
    Require(layer.states.empty() || InRange(layer.defaultState, layer.states));
    for (const auto& state : layer.states) {
        // -1 marks a state without a clip; other negative values fail.
        Require(state.clip == -1 || InRange(state.clip, c.clips));
    }
    for (const auto& t : layer.transitions) {
        Require(t.from == Controller::kAnyState || InRange(t.from, layer.states));
        // Unlike the source, the target has no wildcard. A layer without states therefore cannot
        // hold a transition.
        Require(InRange(t.to, layer.states));
        for (const auto& condition : t.conditions) {
            // Parameters belong to the controller, not to the layer, so layers share one index
            // range.
            Require(InRange(condition.parameter, c.parameters));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzLogCheck log("fuzz.json");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto controller = engine::AnimatorControllerLoader::Parse(text, log.Label());
    if (!controller) {
        return 0;
    }
    Require(controller->clips.size() <= engine::AnimatorControllerLoader::kMaxClips);
    Require(controller->layers.size() <= engine::AnimatorControllerLoader::kMaxLayers);
    for (const auto& clip : controller->clips) {
        CheckClip(clip);
    }
    for (const auto& layer : controller->layers) {
        CheckLayer(*controller, layer);
    }
    return 0;
}
