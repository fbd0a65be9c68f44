#pragma once
// The bot's way of playing a level: turn toward the standing bottle nearest the crosshair by
// swipes until the crosshair's ray meets it, press and release the fire button, wait for the
// shot and for reloads. Asked to, it first sets off every barrel it can see the same way and
// lets the blasts settle. It sees the world (bottles, barrels, the main camera's ray) but acts
// only through the input script a player's input would fill. Owned by the level check.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"

namespace engine {
class InputSystem;
class World;
}  // namespace engine

namespace bot {

class AimPolicy {
public:
    /// Frames with no bottle in sight before the policy gives up.
    static constexpr int kBlindFramesToGiveUp = 240;
    /// Frames a shot is given to break its bottle before the next aim.
    static constexpr int kShotFrames = 40;
    /// Most frames one swipe is given to settle.
    static constexpr int kSettleFrames = 40;
    /// Swipes at one bottle without its ray on it before another is tried.
    static constexpr int kSwipesPerTarget = 8;
    /// Frames given to the blasts' debris to come down before the first bottle is aimed at.
    static constexpr int kBlastSettleFrames = 180;

    /// `level`: the level object played; its LevelInfo names the bottles' parent. With
    /// barrelsFirst, every barrel in sight is shot before any bottle.
    explicit AimPolicy(engine::GameObject& level, bool barrelsFirst = false);

    /// Adds this frame's actions, if any, to the input system's playing script.
    void Step(engine::World& world, engine::InputSystem& input);

    /// No bottle could be brought onto the crosshair for a long while.
    bool GaveUp() const { return gaveUp_; }
    int Shots() const { return shots_; }
    /// Bullets the gun fired while barrels were the targets.
    int BarrelBullets() const;

private:
    enum class Phase { Aim, Settle, Shot };
    /// What is being shot at: the barrels, the wait for their blasts, or the bottles.
    enum class Stage { Barrels, AfterBlasts, Bottles };
    struct Target {
        engine::GameObject* bottle = nullptr;
        engine::Vec3 point{0.0f};
        float angle = 0.0f;  // degrees from the crosshair
    };

    /// The standing targets of the stage: barrels, else bottles.
    std::vector<engine::GameObject*> Targets() const;
    /// Whether the object is a standing target of the stage.
    bool IsStandingTarget(const engine::GameObject& object) const;
    /// The standing target whose visible point lies nearest the crosshair; none when none
    /// can be seen.
    Target ChooseTarget(engine::World& world, engine::Vec3 eye, engine::Vec3 forward) const;
    /// The standing target the crosshair's ray meets first, or null.
    engine::GameObject* TargetOnCrosshair(engine::World& world, engine::Vec3 eye,
                                          engine::Vec3 forward) const;

    engine::WeakRef<engine::GameObject> level_;
    Stage stage_ = Stage::Bottles;
    int blastFrames_ = 0;
    Phase phase_ = Phase::Aim;
    int phaseFrames_ = 0;
    int blindFrames_ = 0;
    int swipesAtTarget_ = 0;
    int shots_ = 0;
    int barrelBullets_ = 0;
    bool gaveUp_ = false;
    engine::Vec3 lastForward_{0.0f};
    engine::WeakRef<engine::GameObject> target_;
    engine::WeakRef<engine::GameObject> skipped_;  // the bottle given up on last
};

}  // namespace bot
