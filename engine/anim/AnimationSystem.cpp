/*
 * Steps the registered animators and clip players once per animation phase and hands out
 * controllers by name from a cache. An Animator asks for its controller in OnCreate and joins the
 * step list in OnEnable only if it got one. The cache keeps a reference to each loaded controller
 * and drops none, so a controller lives at least as long as the system.
 */
#include "engine/anim/AnimationSystem.h"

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

AnimationSystem::AnimationSystem(World& world)
    : world_(world), animators_(kInitialCapacity), players_(kInitialCapacity) {}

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
        // The name has passed the plain file name check before it becomes part of a path.
        const std::string label = std::string(name) + ".json";
        const auto path = world_.Resources().AssetsDir() / "animators" / label;
        loaded = AnimatorControllerLoader::Load(path.string(), label);
        if (!loaded) {
            Log::ErrorF("\"{}\": animator controller \"{}\" could not be loaded; it stays still",
                        user, name);
        }
    }
    // A stored null makes later requests for the same name return at the lookup above, without
    // another disk access or log line.
    controllers_.emplace(std::string(name), loaded);  // failures are remembered too
    return loaded;
}

void AnimationSystem::Add(Animator& animator) {
    animators_.Add(animator);
}

void AnimationSystem::Remove(Animator& animator) {
    animators_.Remove(animator);
}

void AnimationSystem::Add(ClipPlayer& player) {
    players_.Add(player);
}

void AnimationSystem::Remove(ClipPlayer& player) {
    players_.Remove(player);
}

void AnimationSystem::OnAnimate(float deltaSeconds) {
    // Components enabled by an event during the step join from the next frame.
    animators_.StepEach([deltaSeconds](Animator& a) { a.Advance(deltaSeconds); });
    // Clip players start only after the last animator has advanced and sent its events.
    players_.StepEach([deltaSeconds](ClipPlayer& p) { p.Advance(deltaSeconds); });
}

}  // namespace engine
