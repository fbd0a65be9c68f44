#include "game/weapons/GunController.h"

#include <algorithm>
#include <charconv>

#include "engine/anim/ClipPlayer.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Controls.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "game/GameMessages.h"
#include "game/level/MenuUiController.h"
#include "game/state/Constants.h"
#include "game/state/Prefs.h"
#include "game/weapons/TutorialToShoot.h"
#include "game/world/BottleExplosion.h"

namespace game {
namespace {

// AnimationCheck recognises a running reload by these same texts, so they must match the
// animator's state names.
constexpr const char* kReloadOutOfAmmo = "Reload Out Of Ammo";
constexpr const char* kReloadAmmoLeft = "Reload Ammo Left";

// Clamping t makes a long frame land on b: from 60 to 25 with t = 1.5 gives 25, not 7.5.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

/// The first component T on the object or, failing that, on its nearest parent that has one.
template <class T>
T* FindUpwards(engine::GameObject& object) {
    for (engine::Transform* t = &object.Xform(); t; t = t->Parent()) {
        if (T* found = t->Owner().GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

void SetLabel(const engine::WeakRef<engine::Label>& label, std::string_view text) {
    if (engine::Label* l = label.Get()) {
        l->SetText(text);
    }
}

/// An int as text without touching the heap (Label::SetText skips an unchanged text).
std::string_view IntText(int value, char (&buffer)[16]) {
    // The longest int, -2147483648, takes 11 characters, so 16 are enough. The returned view
    // points into the caller's buffer and is good only while that buffer lives.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, static_cast<size_t>(end - buffer)};
}

}  // namespace

void GunController::Reflect(engine::TypeBuilder<GunController>& t) {
    t.Field("gunCamera", &GunController::gunCamera);
    t.Field("fovSpeed", &GunController::fovSpeed);
    t.Field("defaultFov", &GunController::defaultFov);
    t.Field("aimFov", &GunController::aimFov);
    t.Field("weaponName", &GunController::weaponName);
    t.Field("weaponSway", &GunController::weaponSway);
    t.Field("swayAmount", &GunController::swayAmount);
    t.Field("maxSwayAmount", &GunController::maxSwayAmount);
    t.Field("swaySmoothValue", &GunController::swaySmoothValue);
    t.Field("autoReload", &GunController::autoReload);
    t.Field("autoReloadDelay", &GunController::autoReloadDelay);
    t.Field("BulletSlider", &GunController::BulletSlider);
    t.Field("ammo", &GunController::ammo);
    t.Field("totalAmmo", &GunController::totalAmmo);
    t.Field("showBulletInMagDelay", &GunController::showBulletInMagDelay);
    t.Field("bulletInMagRenderer", &GunController::bulletInMagRenderer);
    t.Field("grenadeSpawnDelay", &GunController::grenadeSpawnDelay);
    t.Field("randomMuzzleflash", &GunController::randomMuzzleflash);
    t.Field("maxRandomValue", &GunController::maxRandomValue);
    t.Field("enableMuzzleflash", &GunController::enableMuzzleflash);
    t.Field("muzzleParticles", &GunController::muzzleParticles);
    t.Field("enableSparks", &GunController::enableSparks);
    t.Field("sparkParticles", &GunController::sparkParticles);
    t.Field("minSparkEmission", &GunController::minSparkEmission);
    t.Field("maxSparkEmission", &GunController::maxSparkEmission);
    t.Field("muzzleflashLight", &GunController::muzzleflashLight);
    t.Field("lightDuration", &GunController::lightDuration);
    t.Field("mainAudioSource", &GunController::mainAudioSource);
    t.Field("shootAudioSource", &GunController::shootAudioSource);
    t.Field("timescaleText", &GunController::timescaleText);
    t.Field("currentWeaponText", &GunController::currentWeaponText);
    t.Field("currentAmmoText", &GunController::currentAmmoText);
    t.Field("totalAmmoText", &GunController::totalAmmoText);
    t.Field("bulletPrefab", &GunController::bulletPrefab);
    t.Field("LastCamerabulletPrefab", &GunController::LastCamerabulletPrefab);
    t.Field("casingPrefab", &GunController::casingPrefab);
    t.Field("grenadePrefab", &GunController::grenadePrefab);
    t.Field("casingSpawnPoint", &GunController::casingSpawnPoint);
    t.Field("bulletSpawnPoint", &GunController::bulletSpawnPoint);
    t.Field("grenadeSpawnPoint", &GunController::grenadeSpawnPoint);
    t.Field("shootSound", &GunController::shootSound);
    t.Field("takeOutSound", &GunController::takeOutSound);
    t.Field("holsterSound", &GunController::holsterSound);
    t.Field("reloadSoundOutOfAmmo", &GunController::reloadSoundOutOfAmmo);
    t.Field("reloadSoundAmmoLeft", &GunController::reloadSoundAmmoLeft);
    t.Field("aimSound", &GunController::aimSound);
}

// ---------------------------------------------------------------- creation and start

void GunController::OnCreate() {
    // Without an animator the state name reads as empty, so isReloading_ and isInspecting_ stay
    // false and never hold back a shot.
    anim_.Reset(GetComponent<engine::Animator>());
    if (!anim_) {
        engine::Log::ErrorF(
            "{}: {} needs an Animator on its object; the gun is not animated and never seen "
            "reloading",
            Owner().Path(), TypeName());
    }
    if (engine::PointLight* light = muzzleflashLight.Get()) {
        light->SetEnabled(false);
    }
    if (!bulletSpawnPoint || !casingSpawnPoint) {
        engine::Log::ErrorF("{}: {}: field \"{}\" is not set; shots make no {}", Owner().Path(),
                            TypeName(), bulletSpawnPoint ? "casingSpawnPoint" : "bulletSpawnPoint",
                            bulletSpawnPoint ? "casing" : "bullet");
    }
}

void GunController::OnStart() {
    StartStep();
}

void GunController::StartStep() {
    // Kept because the label shows OUT OF AMMO while the magazine is empty and needs the name back
    // afterwards.
    storedWeaponName_ = weaponName;
    SetLabel(currentWeaponText, weaponName);
    // The level decides the reserve; a totalAmmo from scene data is overwritten here.
    totalAmmo = Constants::totalBulletsInLevel;
    initialSwayPosition_ = Xform().LocalPosition();
    if (engine::AudioSource* source = shootAudioSource.Get()) {
        source->clip = shootSound;
    }
    if (engine::TweenAnimation* tween = SliderTween()) {
        tween->Pause();
    }
    // Loads the first magazine of a gun that starts empty, taking the rounds from the reserve set
    // above once the delay is over.
    StartRoutine(AutoReload());
    // The flag is static and outlives a scene reload, so an earlier failure must be cleared here.
    Constants::isGameFail = false;
    ResetMovingGrace();
    if (engine::Slider* slider = BulletSlider.Get()) {
        slider->SetMinValue(0.0f);
    }
    // Comes last so that a derived gun sees the finished setup; the automatic gun writes totalAmmo
    // to its label here.
    OnStartStepDone();
}

// ---------------------------------------------------------------- every frame

void GunController::OnFrame() {
    const float dt = World().Time().DeltaTime();
    Aim(dt);
    if (randomMuzzleflash) {
        randomMuzzleflashValue_ =
            World().Rng().Range(minRandomValue_, std::max(maxRandomValue, minRandomValue_ + 1));
    }
    TimeScaleKeys();
    char digits[16];
    SetLabel(currentAmmoText, IntText(currentAmmo_, digits));
    AnimationCheck();

    const engine::Input& input = World().Require<engine::Input>();
    auto pressed = [&input](engine::Key key) { return input.GetKeyDown(key); };
    auto held = [&input](engine::Key key) { return input.GetKey(key); };
    if (!isInspecting_) {
        if (pressed(engine::Key::Q)) {
            PlayFromStart("Knife Attack 1");
        }
        if (pressed(engine::Key::F)) {
            PlayFromStart("Knife Attack 2");
        }
        if (pressed(engine::Key::G)) {
            StartRoutine(GrenadeSpawnDelay());
            PlayFromStart("GrenadeThrow");
        }
    }
    MagazineState();
    TutorialFeed();

    if (World().Require<engine::Controls>().GetButtonUp("Fire1") && !outOfAmmo_ && !isReloading_ &&
        !isInspecting_ && !isRunning_ && Prefs(*this).GetInt(Constants::startShooting) == 1 &&
        !Constants::isGameComplete) {
        Fire();
    }
    if (pressed(engine::Key::T) && anim_) {
        anim_->SetTrigger("Inspect");
    }
    HolsterToggle();
    if (pressed(engine::Key::R) && !isReloading_ && !isInspecting_) {
        Reload();
        OnManualReload();
    }
    const bool walking = held(engine::Key::W) || held(engine::Key::A) || held(engine::Key::S) ||
                         held(engine::Key::D);
    // Walk reads the run state of the frame before; running blocks aim and fire from the
    // next frame on.
    const bool walk = walking && !isRunning_;
    isRunning_ = held(engine::Key::W) && held(engine::Key::LeftShift);
    if (engine::Animator* a = anim_.Get()) {
        a->SetBool("Walk", walk);
        a->SetBool("Run", isRunning_);
    }
}

void GunController::Aim(float dt) {
    const bool aiming = World().Require<engine::Input>().GetButton("Fire2") && !isReloading_ &&
                        !isRunning_ && !isInspecting_;
    if (engine::Camera* camera = gunCamera.Get()) {
        camera->SetFieldOfView(
            Lerp(camera->FieldOfView(), aiming ? aimFov : defaultFov, fovSpeed * dt));
    }
    if (engine::Animator* a = anim_.Get()) {
        a->SetBool("Aim", aiming);
    }
    if (aiming && !soundHasPlayed_) {
        PlayClip(mainAudioSource, aimSound);
        soundHasPlayed_ = true;
    }
    if (!aiming) {
        OnAimReleased();
    }
}

void GunController::TimeScaleKeys() {
    const engine::Input& input = World().Require<engine::Input>();
    struct Step {
        engine::Key key;
        float scale;
        const char* text;
    };
    static constexpr Step kSteps[] = {{engine::Key::Alpha1, 1.0f, "1.0"},
                                      {engine::Key::Alpha2, 0.5f, "0.5"},
                                      {engine::Key::Alpha3, 0.25f, "0.25"},
                                      {engine::Key::Alpha4, 0.1f, "0.1"},
                                      {engine::Key::Alpha5, 0.0f, "0.0"}};
    for (const Step& s : kSteps) {
        if (input.GetKeyDown(s.key)) {
            World().Time().SetTimeScale(s.scale);
            SetLabel(timescaleText, s.text);
        }
    }
}

// Takes both flags from the state that layer 0 is in, so a reload or inspection ends by itself
// when the animator moves on.
void GunController::AnimationCheck() {
    const engine::Animator* a = anim_.Get();
    const std::string_view state = a ? a->CurrentStateName(0) : std::string_view();
    isReloading_ = state == kReloadOutOfAmmo || state == kReloadAmmoLeft;
    isInspecting_ = state == "Inspect";
}

void GunController::MagazineState() {
    if (currentAmmo_ != 0) {
        SetLabel(currentWeaponText, storedWeaponName_);
        outOfAmmo_ = false;
        OnMagazineLoaded();
        return;
    }
    SetLabel(currentWeaponText, "OUT OF AMMO");
    outOfAmmo_ = true;
    // This may start a routine in each frame while the magazine stays empty. They do not refill it
    // twice, because each tests outOfAmmo_ after its wait and the first refill has cleared it.
    if (autoReload && !isReloading_ && MayStartAutoReload()) {
        StartRoutine(AutoReload());
    }
    OnMagazineEmpty();
}

void GunController::TutorialFeed() {
    // Past the tutorial the crosshair alone casts the aim ray each frame.
    engine::SettingsStore& prefs = Prefs(*this);
    if (prefs.GetInt(Constants::isTutorialFinish) != 0) {
        return;
    }
    // A ray that meets nothing (the sky) is off every bottle too: a shot there must not go off
    // on the word of the bottle it rested on before.
    const bool onBottle =
        CastFromMainCamera() && hit_->object && hit_->object->CompareTag("Bottle");
    if (TutorialToShoot* prompt = TutorialToShoot::instance.Get()) {
        prompt->MsgToShoot(onBottle);
    }
    prefs.SetInt(Constants::startShooting, onBottle ? 1 : 0);
}

void GunController::HolsterToggle() {
    if (World().Require<engine::Input>().GetKeyDown(engine::Key::E)) {
        holstered_ = !hasBeenHolstered_;
        PlayClip(mainAudioSource, holstered_ ? holsterSound : takeOutSound);
        hasBeenHolstered_ = holstered_;
    }
    if (engine::Animator* a = anim_.Get()) {
        a->SetBool("Holster", holstered_);
    }
}

// ---------------------------------------------------------------- one shot

void GunController::Fire() {
    // Cast anew so that hit_ belongs to this shot. If the ray meets nothing, no bullet is spawned,
    // but the round is still spent below.
    if (CastFromMainCamera()) {
        engine::GameObject* object = hit_->object;
        // Only an unbroken bottle can be the last one: a broken bottle's pieces keep the tag.
        const auto* bottle = object ? object->GetComponent<BottleExplosion>() : nullptr;
        // With 5 targets this is true when 4 are already hit, since 5 == 4 + 1; with 3 hit the
        // shot stays an ordinary one.
        const bool lastBottle = object && object->CompareTag("Bottle") && bottle &&
                                bottle->IsLive() &&
                                Constants::totalTargets == Constants::targetHitCounter + 1;
        // The short circuit lets FireLastBottleShot run only with a non-null object; when it
        // returns false, the ordinary bullet takes over.
        if (!lastBottle || !FireLastBottleShot(*object, hit_->point)) {
            OnOrdinaryShot();
            // The muzzle sits beside the camera: turn the bullet onto the point the crosshair's
            // ray met, or a shot at a bottle would fly past it, parallel to the ray.
            if (engine::GameObject* bullet = Spawn(bulletPrefab, bulletSpawnPoint)) {
                bullet->Xform().LookAt(hit_->point);
            }
        }
    }
    --currentAmmo_;
    ++Constants::totalBulletUsedInLevel;
    PlayFromStart("Fire");
    PlayClip(shootAudioSource, shootSound);
    Spawn(casingPrefab, casingSpawnPoint);
    MuzzleEffects();
}

bool GunController::FireLastBottleShot(engine::GameObject& bottle, engine::Vec3 point) {
    if (engine::ClipPlayer* clip = FindUpwards<engine::ClipPlayer>(bottle)) {
        clip->Stop();
    }
    if (engine::TweenAnimation* tween = FindUpwards<engine::TweenAnimation>(bottle)) {
        tween->Pause();
    }
    engine::GameObject* slowMotion = Spawn(LastCamerabulletPrefab, bulletSpawnPoint);
    if (!slowMotion) {
        // Marking the level complete without a bullet to break the bottle would leave it
        // hanging: the ordinary bullet breaks it instead.
        engine::Log::ErrorF(
            "{}: {}: field \"LastCamerabulletPrefab\" gives no bullet; the last shot flies "
            "as an ordinary one",
            Owner().Path(), TypeName());
        return false;
    }
    Constants::isGameComplete = true;
    World().SendMessage(*slowMotion, kBulletFire, point);
    if (Prefs(*this).GetInt(Constants::isTutorialFinish) == 0) {
        if (const auto* menu = World().FindFirstActive<MenuUiController>()) {
            if (engine::GameObject* tutorial = menu->tutorialUI.Get()) {
                tutorial->SetActive(false);
            }
        }
    }
    World().Require<engine::TweenSystem>().KillAll(false);
    return true;
}

void GunController::MuzzleEffects() {
    auto flash = [this] {
        if (!enableMuzzleflash) {
            return;
        }
        if (engine::ParticleSystem* particles = muzzleParticles.Get()) {
            particles->Emit(1);
        }
        StartRoutine(MuzzleFlashLight());
    };
    if (!randomMuzzleflash) {
        flash();
        return;
    }
    // A losing draw suppresses sparks and flash alike; the shot itself is not affected.
    if (randomMuzzleflashValue_ != 1) {
        return;
    }
    if (enableSparks) {
        if (engine::ParticleSystem* sparks = sparkParticles.Get()) {
            sparks->Emit(World().Rng().Range(minSparkEmission,
                                             std::max(maxSparkEmission, minSparkEmission + 1)));
        }
    }
    flash();
}

// ---------------------------------------------------------------- after every frame

void GunController::OnLateFrame() {
    char digits[16];
    SetLabel(totalAmmoText, IntText(totalAmmo, digits));
    if (engine::TweenAnimation* tween = SliderTween()) {
        if (currentAmmo_ > 5 || totalAmmo != 0) {
            tween->Pause();
        } else {
            tween->Play();
        }
    }
    if (weaponSway) {
        const engine::Input& input = World().Require<engine::Input>();
        const float mouseX = input.GetAxis("Mouse X");
        const float mouseY = input.GetAxis("Mouse Y");
        const float sx = std::clamp(-(mouseX * swayAmount), -maxSwayAmount, maxSwayAmount);
        const float sy = std::clamp(-(mouseY * swayAmount), -maxSwayAmount, maxSwayAmount);
        const engine::Vec3 target = initialSwayPosition_ + engine::Vec3(sx, sy, 0.0f);
        const engine::Vec3 now = Xform().LocalPosition();
        const float t = World().Time().DeltaTime() * swaySmoothValue;
        Xform().SetLocalPosition(
            {Lerp(now.x, target.x, t), Lerp(now.y, target.y, t), Lerp(now.z, target.z, t)});
    }
    if (engine::Slider* slider = BulletSlider.Get()) {
        slider->SetValue(static_cast<float>(currentAmmo_));
    }
}

// ---------------------------------------------------------------- reloads

void GunController::Reload() {
    if (outOfAmmo_) {
        PlayFromStart(kReloadOutOfAmmo);
        PlayClip(mainAudioSource, reloadSoundOutOfAmmo);
        if (bulletInMagRenderer) {
            ShowBulletInMagNow(false);
            StartRoutine(ShowBulletInMag());
        }
    } else {
        PlayFromStart(kReloadAmmoLeft);
        PlayClip(mainAudioSource, reloadSoundAmmoLeft);
        ShowBulletInMagNow(true);
    }
    // Cleared at once, or an AutoReload routine waking before the next MagazineState would load
    // the magazine again at the cost of the reserve.
    outOfAmmo_ = false;
    currentAmmo_ = ammo;  // the manual reload fills the magazine without taking the reserve
}

// Waits, then refills from the reserve or, with magazine and reserve both empty, calls
// OnOutOfBullets. The state is read after the wait because a reward or a manual reload may have
// changed it meanwhile.
engine::Routine GunController::AutoReload() {
    BeforeReloadWait();
    co_await engine::WaitSeconds{autoReloadDelay};
    if (outOfAmmo_) {
        PlayFromStart(kReloadOutOfAmmo);
        PlayClip(mainAudioSource, reloadSoundOutOfAmmo);
        if (bulletInMagRenderer) {
            ShowBulletInMagNow(false);
            StartRoutine(ShowBulletInMag());
        }
    }
    if (totalAmmo > 0) {
        // isReloading_ still holds what AnimationCheck last saw, so the animation started just
        // above does not block this refill.
        if (outOfAmmo_ && !isReloading_) {
            outOfAmmo_ = false;
            // A reserve of 9 with ammo 6 loads 6 and leaves 3; the next refill loads 3 and leaves
            // 0.
            const int fill = std::min(totalAmmo, ammo);
            currentAmmo_ = fill;
            totalAmmo -= fill;
        }
        co_return;
    }
    if (currentAmmo_ != 0) {
        co_return;
    }
    outOfAmmo_ = true;
    // Several routines may get here one after another while everything stays empty, so an override
    // must bear repeated calls.
    OnOutOfBullets();
}

bool GunController::MovingGraceExpired() {
    const double now = World().Time().GameTime();
    // A negative value means the clock is not running. The first call starts it; if that was at
    // 10.0, a call at 11.5 compares 1.5 seconds with the limit.
    if (movingSince_ < 0.0) {
        movingSince_ = now;
    }
    return now - movingSince_ >= kMovingBottleGraceSeconds;
}

void GunController::LogFailure() const {
    engine::Log::InfoF("Game Fail bottle moving: {}  total ammo {}  currentAmmo {}",
                       Constants::bollteIsMovingOrNot ? "True" : "False", totalAmmo, currentAmmo_);
}

engine::Routine GunController::GrenadeSpawnDelay() {
    co_await engine::WaitSeconds{grenadeSpawnDelay};
    Spawn(grenadePrefab, grenadeSpawnPoint);
}

engine::Routine GunController::ShowBulletInMag() {
    co_await engine::WaitSeconds{showBulletInMagDelay};
    ShowBulletInMagNow(true);
}

engine::Routine GunController::MuzzleFlashLight() {
    if (engine::PointLight* light = muzzleflashLight.Get()) {
        light->SetEnabled(true);
    }
    co_await engine::WaitSeconds{lightDuration};
    // Resolved again, as the light may have been destroyed during the wait.
    if (engine::PointLight* light = muzzleflashLight.Get()) {
        light->SetEnabled(false);
    }
}

// ---------------------------------------------------------------- helpers

bool GunController::CastFromMainCamera() {
    hit_.reset();
    const engine::Camera* camera = engine::Camera::Main(World());
    if (!camera) {
        return false;
    }
    const engine::Transform& view = camera->Owner().Xform();
    hit_ = World().Require<engine::PhysicsWorld>().RayCast(view.Position(), view.Forward());
    return hit_.has_value();
}

void GunController::PlayClip(const engine::WeakRef<engine::AudioSource>& source,
                             const std::string& clip) {
    if (engine::AudioSource* s = source.Get()) {
        // Reload, aim and holster sounds share mainAudioSource, so the clip is swapped before
        // playing.
        if (s->clip != clip) {
            s->clip = clip;
        }
        s->Play();
    }
}

void GunController::ShowBulletInMagNow(bool visible) {
    if (engine::MeshRenderer* renderer = bulletInMagRenderer.Get()) {
        renderer->SetEnabled(visible);
    }
}

engine::GameObject* GunController::Spawn(const engine::TemplateRef& prefab,
                                         const engine::WeakRef<engine::GameObject>& at) {
    const engine::GameObject* point = at.Get();
    // Null tells the caller that nothing was created; FireLastBottleShot then falls back to an
    // ordinary shot.
    if (!point || !prefab.IsSet()) {
        return nullptr;
    }
    return World().Instantiate(prefab, point->Xform().Position(), point->Xform().Rotation());
}

void GunController::PlayFromStart(std::string_view state) {
    if (engine::Animator* a = anim_.Get()) {
        // Layer 0 is the layer AnimationCheck reads, so a reload played here is recognised.
        a->Play(state, 0, 0.0f);
    }
}

engine::TweenAnimation* GunController::SliderTween() const {
    const engine::Slider* slider = BulletSlider.Get();
    // Null without a slider or a tween below it, so callers must test the result.
    return slider ? slider->Owner().GetComponentInChildren<engine::TweenAnimation>(true) : nullptr;
}

}  // namespace game
