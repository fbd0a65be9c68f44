/*
 * Registers the animation component types and puts the two animation subsystems into a world. An
 * Animator looks up the AnimationSystem service in OnCreate, so InstallAnimation has to run before
 * Animators are created; otherwise they log an error and stay still.
 */
#include "engine/anim/AnimSetup.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/anim/TweenSystem.h"
#include "engine/scene/World.h"

namespace engine {

void RegisterAnimComponents(TypeRegistry& registry) {
    registry.Register<Animator>();
    registry.Register<ClipPlayer>();
    registry.Register<TweenAnimation>();
}

AnimationSystem& InstallAnimation(World& world) {
    AnimationSystem& animation = world.AddSystem(std::make_unique<AnimationSystem>(world));
    world.SetService<AnimationSystem>(&animation);
    TweenSystem& tweens = world.AddSystem(std::make_unique<TweenSystem>());
    world.SetService<TweenSystem>(&tweens);
    return animation;
}

}  // namespace engine
