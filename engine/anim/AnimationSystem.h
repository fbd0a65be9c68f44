#pragma once
// Advances every live Animator and ClipPlayer of a world in the frame's animation phase, by
// the scaled frame delta (time scale 0 holds them), and keeps the animator controller files
// loaded once each. A subsystem of the World and its service; components add themselves
// while they are enabled. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/core/SteppedList.h"
#include "engine/loop/Subsystem.h"

namespace engine {

class Animator;
class ClipPlayer;
class World;

class AnimationSystem final : public Subsystem {
public:
    explicit AnimationSystem(World& world);

    /// The controller in assets/animators/NAME.json, loaded at its first use and shared. Null
    /// when the file is missing or broken, logged once per name (naming the first `user`).
    std::shared_ptr<const AnimatorController> Controller(std::string_view name,
                                                         std::string_view user);

    /// Enabled components join the step; they leave it when disabled. Not owned.
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(ClipPlayer& player);
    void Remove(ClipPlayer& player);
    size_t AnimatorCount() const { return animators_.Size(); }

    void OnAnimate(float deltaSeconds) override;

private:
    World& world_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
    SteppedList<Animator> animators_;
    SteppedList<ClipPlayer> players_;
};

}  // namespace engine
