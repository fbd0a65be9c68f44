#pragma once
// Wiring of the animation library into a world: its component types and its subsystems.

namespace engine {

class AnimationSystem;
class TypeRegistry;
class World;

/// Registers Animator, ClipPlayer and TweenAnimation.
void RegisterAnimComponents(TypeRegistry& registry);

/// Adds an AnimationSystem and then a TweenSystem to the world, each as subsystem and service
/// (owned by the world), so animators, clip players and tweens advance in that order in the
/// animation phase. Returns the AnimationSystem.
AnimationSystem& InstallAnimation(World& world);

}  // namespace engine
