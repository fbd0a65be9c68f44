/*
 * Resolves names to vector indexes by linear search, with the first match winning and -1 for a
 * miss, both while a controller is being loaded and afterwards.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {
namespace {

template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

int AnimatorController::FindParameter(std::string_view name) const {
    return IndexByName(parameters, name);
}

int AnimatorController::FindClip(std::string_view name) const {
    return IndexByName(clips, name);
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) {
        return -1;
    }
    return IndexByName(layers[layer].states, name);
}

float AnimatorController::StateLength(const State& state) const {
    // The index is tested first because -1 would read outside clips.
    return state.clip >= 0 ? clips[state.clip].length : 1.0f;
}

}  // namespace engine
