#pragma once
// The handgun of a player rig, seen in first person: the shared gun loop of GunController
// with the handgun's own parts. Its empty magazine shows the slide-back pose (animator layer 1
// and "Out Of Ammo Slider") until the slide-back routine clears it, it starts no automatic
// reload once the level has ended, and once magazine and reserve are empty it fails the level
// after a further second (with grace for a moving bottle) or, in a bonus level, completes it.
// Sits on the gun object of its rig, next to its Animator.

#include "engine/scene/Routine.h"
#include "engine/scene/TypeBuilder.h"
#include "game/weapons/GunController.h"

namespace game {

class HandgunScriptQTV final : public GunController {
public:
    static constexpr const char* kTypeName = "HandgunScriptQTV";
    static void Reflect(engine::TypeBuilder<HandgunScriptQTV>& t);

    HandgunScriptQTV() : GunController(/*aimFovDefault=*/15.0f, /*totalAmmoDefault=*/9) {}

    /// Seconds until the slide-back routine clears the empty-magazine pose.
    float sliderBackTimer = 1.58f;

private:
    void OnStartStepDone() override;
    void OnMagazineLoaded() override;
    void OnMagazineEmpty() override;
    bool MayStartAutoReload() const override;
    void OnOrdinaryShot() override;
    void OnManualReload() override { StartSliderBack(); }
    void BeforeReloadWait() override { StartSliderBack(); }
    void OnOutOfBullets() override;

    void updateBulletSlider();
    void StartSliderBack();
    engine::Routine HandgunSliderBackDelay();
    engine::Routine WaitToGameFailOrComplete();
    void Fail() const;

    bool hasStartedSliderBack_ = false;
};

}  // namespace game
