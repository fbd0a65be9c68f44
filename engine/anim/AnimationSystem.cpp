#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr size_t kInitialCapacity = 64;
}  // namespace

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    animators_.reserve(kInitialCapacity);
    players_.reserve(kInitialCapacity);
}

std::shared_ptr<const AnimatorController> AnimationSystem::Controller(std::string_view name,
                                                                      std::string_view user) {
    if (auto it = controllers_.find(name); it != controllers_.end()) {
        return it->second;
    }
    std::shared_ptr<const AnimatorController> loaded;
    if (name.empty()) {
        Log::ErrorF("\"{}\": no animator file named; it stays still", user);
    } else if (!IsPlainFileName(name)) {
        Log::ErrorF("\"{}\": animator controller name \"{}\" is not a plain file name", user, name);
    } else {
        const std::string label = std::string(name) + ".json";
        const auto path = world_.Resources().AssetsDir() / "animators" / label;
        loaded = AnimatorControllerLoader::Load(path.string(), label);
        if (!loaded) {
            Log::ErrorF("\"{}\": animator controller \"{}\" could not be loaded; it stays still",
                        user, name);
        }
    }
    controllers_.emplace(std::string(name), loaded);  // failures are remembered too
    return loaded;
}

void AnimationSystem::Add(Animator& animator) {
    animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    RemoveFrom(animators_, animator);
}

void AnimationSystem::Add(ClipPlayer& player) {
    players_.push_back(&player);
}

void AnimationSystem::Remove(ClipPlayer& player) {
    RemoveFrom(players_, player);
}

template <class T>
void AnimationSystem::RemoveFrom(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it == list.end()) {
        return;
    }
    if (stepping_) {
        *it = nullptr;
    } else {
        list.erase(it);
    }
}

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

void AnimationSystem::OnAnimate(float deltaSeconds) {
    stepping_ = true;
    // Components enabled by an event during the step join from the next frame.
    const size_t animatorCount = animators_.size();
    for (size_t i = 0; i < animatorCount; ++i) {
        if (Animator* a = animators_[i]) {
            a->Advance(deltaSeconds);
        }
    }
    const size_t playerCount = players_.size();
    for (size_t i = 0; i < playerCount; ++i) {
        if (ClipPlayer* p = players_[i]) {
            p->Advance(deltaSeconds);
        }
    }
    stepping_ = false;
    Compact(animators_);
    Compact(players_);
}

}  // namespace engine
