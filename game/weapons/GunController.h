#pragma once
// What the two gun controllers of the player rigs share: the whole control loop of a gun seen
// in first person. Every frame it reads the input, zooms the gun camera while aiming, keeps
// the ammunition labels and the bullet slider current, drives the gun's animator and fires one
// ray-cast shot per release of the on-screen fire button: at the last unbroken bottle the shot
// becomes the slow-motion bullet and the level is marked complete, otherwise an ordinary
// bullet flies from the muzzle. It owns the level's bullet budget while it is played (reserve,
// magazine, automatic reloads). What a gun does once both are empty, and the few other points
// where the handgun and the automatic gun differ, are the protected hooks each overrides.
// Sits on the gun object of its rig, next to its Animator; owned by that object.

#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/RayHit.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PointLight.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace engine {
class TweenAnimation;
}

namespace game {

class GunController : public engine::Component {
public:
    static constexpr const char* kTypeName = "GunController";
    /// The fields both guns share.
    static void Reflect(engine::TypeBuilder<GunController>& t);

    /// Seconds of game time a bottle may keep moving, once the bullets are out, before the
    /// level fails anyway: a level can never hang with no bullets.
    static constexpr float kMovingBottleGraceSeconds = 5.0f;

    // ---- aim and zoom ----
    /// The camera whose field of view zooms while aiming.
    engine::WeakRef<engine::Camera> gunCamera;
    float fovSpeed = 15.0f;    ///< zoom interpolation factor per second
    float defaultFov = 40.0f;  ///< degrees when not aiming
    float aimFov;              ///< degrees while aiming; each gun has its own code default
    std::string weaponName;    ///< shown in the weapon label

    // ---- sway ----
    bool weaponSway = false;
    float swayAmount = 0.02f;      ///< offset per unit of pointer movement, metres
    float maxSwayAmount = 0.06f;   ///< largest offset on each axis, metres
    float swaySmoothValue = 4.0f;  ///< interpolation factor per second

    // ---- magazine and reloads ----
    bool autoReload = false;
    /// Seconds of game time between an empty magazine and the automatic reload.
    float autoReloadDelay = 0.0f;
    /// HUD slider of the rounds in the magazine; carries a TweenAnimation on it or a child.
    engine::WeakRef<engine::Slider> BulletSlider;
    int ammo = 0;   ///< magazine capacity
    int totalAmmo;  ///< reserve; replaced by the level's budget at start
    float showBulletInMagDelay = 0.6f;
    /// The visible round in the magazine; optional.
    engine::WeakRef<engine::MeshRenderer> bulletInMagRenderer;
    float grenadeSpawnDelay = 0.35f;

    // ---- muzzle effects ----
    bool randomMuzzleflash = false;
    int maxRandomValue = 5;  ///< upper bound (excluded) of the per-frame muzzle draw
    bool enableMuzzleflash = true;
    engine::WeakRef<engine::ParticleSystem> muzzleParticles;
    bool enableSparks = true;
    engine::WeakRef<engine::ParticleSystem> sparkParticles;
    int minSparkEmission = 1;
    int maxSparkEmission = 7;  ///< excluded
    engine::WeakRef<engine::PointLight> muzzleflashLight;
    float lightDuration = 0.02f;  ///< seconds the muzzle light stays on

    // ---- sound and HUD ----
    engine::WeakRef<engine::AudioSource> mainAudioSource;
    engine::WeakRef<engine::AudioSource> shootAudioSource;
    engine::WeakRef<engine::Label> timescaleText;
    engine::WeakRef<engine::Label> currentWeaponText;
    engine::WeakRef<engine::Label> currentAmmoText;
    engine::WeakRef<engine::Label> totalAmmoText;

    // ---- templates, spawn points and clips (scene data) ----
    engine::TemplateRef bulletPrefab;            ///< ordinary bullet
    engine::TemplateRef LastCamerabulletPrefab;  ///< slow-motion bullet with its camera
    engine::TemplateRef casingPrefab;
    engine::TemplateRef grenadePrefab;
    engine::WeakRef<engine::GameObject> casingSpawnPoint;
    engine::WeakRef<engine::GameObject> bulletSpawnPoint;
    engine::WeakRef<engine::GameObject> grenadeSpawnPoint;
    std::string shootSound;
    std::string takeOutSound;
    std::string holsterSound;
    std::string reloadSoundOutOfAmmo;
    std::string reloadSoundAmmoLeft;
    std::string aimSound;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;

    /// The start step: takes the level's budget into the reserve, starts the automatic reload
    /// and lifts a failure. Runs at start and again on a continue
    /// (GameUiController::ContinueOnVideo).
    void StartStep();

    int CurrentAmmo() const { return currentAmmo_; }
    int TotalAmmo() const { return totalAmmo; }
    bool IsOutOfAmmo() const { return outOfAmmo_; }

protected:
    GunController(float aimFovDefault, int totalAmmoDefault)
        : aimFov(aimFovDefault), totalAmmo(totalAmmoDefault) {}

    // ---- where the guns differ ----
    /// The last step of StartStep.
    virtual void OnStartStepDone() {}
    /// Every frame without aim.
    virtual void OnAimReleased() {}
    /// Every frame in which the magazine holds rounds, and in which it is empty.
    virtual void OnMagazineLoaded() {}
    virtual void OnMagazineEmpty() {}
    /// Whether an empty magazine may start one more automatic reload this frame.
    virtual bool MayStartAutoReload() const = 0;
    /// A shot that is not the one at the last bottle, before its bullet leaves.
    virtual void OnOrdinaryShot() {}
    /// After the R key's reload.
    virtual void OnManualReload() {}
    /// At the start of every automatic reload, before its wait.
    virtual void BeforeReloadWait() {}
    /// An automatic reload found magazine and reserve both empty: the gun's decision.
    virtual void OnOutOfBullets() = 0;

    // ---- for the guns' own steps ----
    /// While a bottle is reported moving at each out-of-bullets check: true once that has
    /// lasted kMovingBottleGraceSeconds of game time.
    bool MovingGraceExpired();
    void ResetMovingGrace() { movingSince_ = -1.0; }
    /// The failure log line.
    void LogFailure() const;
    engine::Animator* Anim() const { return anim_.Get(); }

    int currentAmmo_ = 0;
    bool soundHasPlayed_ = false;

private:
    void Reload();
    void AnimationCheck();
    void Aim(float dt);
    void TimeScaleKeys();
    void MagazineState();
    void TutorialFeed();
    void HolsterToggle();
    void Fire();
    /// The shot at the last bottle; false (and an ordinary shot instead) when the slow-motion
    /// bullet cannot be made.
    bool FireLastBottleShot(engine::GameObject& bottle, engine::Vec3 point);
    void MuzzleEffects();
    /// Casts the ray from the main camera into hit_; true when it hit.
    bool CastFromMainCamera();
    void PlayClip(const engine::WeakRef<engine::AudioSource>& source, const std::string& clip);
    void ShowBulletInMagNow(bool visible);
    engine::GameObject* Spawn(const engine::TemplateRef& prefab,
                              const engine::WeakRef<engine::GameObject>& at);
    void PlayFromStart(std::string_view state);
    engine::TweenAnimation* SliderTween() const;

    engine::Routine AutoReload();
    engine::Routine GrenadeSpawnDelay();
    engine::Routine ShowBulletInMag();
    engine::Routine MuzzleFlashLight();

    engine::WeakRef<engine::Animator> anim_;
    std::optional<engine::RayHit> hit_;
    std::string storedWeaponName_;
    engine::Vec3 initialSwayPosition_{0.0f};
    bool isReloading_ = false;
    bool hasBeenHolstered_ = false;
    bool holstered_ = false;
    bool isRunning_ = false;
    bool isInspecting_ = false;
    bool outOfAmmo_ = false;
    int minRandomValue_ = 1;
    int randomMuzzleflashValue_ = 0;
    /// Game time since which a bottle has been reported moving at every out-of-bullets check,
    /// with no reserve; negative while none is.
    double movingSince_ = -1.0;
};

}  // namespace game
