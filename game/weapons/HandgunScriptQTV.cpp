#include "game/weapons/HandgunScriptQTV.h"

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
#include "game/level/GameUiController.h"
#include "game/level/MenuUiController.h"
#include "game/state/Constants.h"
#include "game/state/Prefs.h"
#include "game/weapons/TutorialToShoot.h"
#include "game/world/BottleExplosion.h"

namespace game {
namespace {

constexpr const char* kReloadOutOfAmmo = "Reload Out Of Ammo";
constexpr const char* kReloadAmmoLeft = "Reload Ammo Left";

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
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, static_cast<size_t>(end - buffer)};
}

}  // namespace

void HandgunScriptQTV::Reflect(engine::TypeBuilder<HandgunScriptQTV>& t) {
    t.Field("gunCamera", &HandgunScriptQTV::gunCamera);
    t.Field("fovSpeed", &HandgunScriptQTV::fovSpeed);
    t.Field("defaultFov", &HandgunScriptQTV::defaultFov);
    t.Field("aimFov", &HandgunScriptQTV::aimFov);
    t.Field("weaponName", &HandgunScriptQTV::weaponName);
    t.Field("weaponSway", &HandgunScriptQTV::weaponSway);
    t.Field("swayAmount", &HandgunScriptQTV::swayAmount);
    t.Field("maxSwayAmount", &HandgunScriptQTV::maxSwayAmount);
    t.Field("swaySmoothValue", &HandgunScriptQTV::swaySmoothValue);
    t.Field("sliderBackTimer", &HandgunScriptQTV::sliderBackTimer);
    t.Field("autoReload", &HandgunScriptQTV::autoReload);
    t.Field("autoReloadDelay", &HandgunScriptQTV::autoReloadDelay);
    t.Field("BulletSlider", &HandgunScriptQTV::BulletSlider);
    t.Field("ammo", &HandgunScriptQTV::ammo);
    t.Field("totalAmmo", &HandgunScriptQTV::totalAmmo);
    t.Field("showBulletInMagDelay", &HandgunScriptQTV::showBulletInMagDelay);
    t.Field("bulletInMagRenderer", &HandgunScriptQTV::bulletInMagRenderer);
    t.Field("grenadeSpawnDelay", &HandgunScriptQTV::grenadeSpawnDelay);
    t.Field("randomMuzzleflash", &HandgunScriptQTV::randomMuzzleflash);
    t.Field("maxRandomValue", &HandgunScriptQTV::maxRandomValue);
    t.Field("enableMuzzleflash", &HandgunScriptQTV::enableMuzzleflash);
    t.Field("muzzleParticles", &HandgunScriptQTV::muzzleParticles);
    t.Field("enableSparks", &HandgunScriptQTV::enableSparks);
    t.Field("sparkParticles", &HandgunScriptQTV::sparkParticles);
    t.Field("minSparkEmission", &HandgunScriptQTV::minSparkEmission);
    t.Field("maxSparkEmission", &HandgunScriptQTV::maxSparkEmission);
    t.Field("muzzleflashLight", &HandgunScriptQTV::muzzleflashLight);
    t.Field("lightDuration", &HandgunScriptQTV::lightDuration);
    t.Field("mainAudioSource", &HandgunScriptQTV::mainAudioSource);
    t.Field("shootAudioSource", &HandgunScriptQTV::shootAudioSource);
    t.Field("timescaleText", &HandgunScriptQTV::timescaleText);
    t.Field("currentWeaponText", &HandgunScriptQTV::currentWeaponText);
    t.Field("currentAmmoText", &HandgunScriptQTV::currentAmmoText);
    t.Field("totalAmmoText", &HandgunScriptQTV::totalAmmoText);
    t.Field("bulletPrefab", &HandgunScriptQTV::bulletPrefab);
    t.Field("LastCamerabulletPrefab", &HandgunScriptQTV::LastCamerabulletPrefab);
    t.Field("casingPrefab", &HandgunScriptQTV::casingPrefab);
    t.Field("grenadePrefab", &HandgunScriptQTV::grenadePrefab);
    t.Field("casingSpawnPoint", &HandgunScriptQTV::casingSpawnPoint);
    t.Field("bulletSpawnPoint", &HandgunScriptQTV::bulletSpawnPoint);
    t.Field("grenadeSpawnPoint", &HandgunScriptQTV::grenadeSpawnPoint);
    t.Field("shootSound", &HandgunScriptQTV::shootSound);
    t.Field("takeOutSound", &HandgunScriptQTV::takeOutSound);
    t.Field("holsterSound", &HandgunScriptQTV::holsterSound);
    t.Field("reloadSoundOutOfAmmo", &HandgunScriptQTV::reloadSoundOutOfAmmo);
    t.Field("reloadSoundAmmoLeft", &HandgunScriptQTV::reloadSoundAmmoLeft);
    t.Field("aimSound", &HandgunScriptQTV::aimSound);
    t.Operation("Start", &HandgunScriptQTV::StartStep);
    t.Operation("updateBulletSlider", &HandgunScriptQTV::updateBulletSlider);
}

// ---------------------------------------------------------------- creation and start

void HandgunScriptQTV::OnCreate() {
    anim_.Reset(GetComponent<engine::Animator>());
    if (!anim_) {
        engine::Log::ErrorF(
            "{}: HandgunScriptQTV needs an Animator on its object; the gun is "
            "not animated and never seen reloading",
            Owner().Path());
    }
    if (engine::PointLight* light = muzzleflashLight.Get()) {
        light->SetEnabled(false);
    }
    if (!bulletSpawnPoint || !casingSpawnPoint) {
        engine::Log::ErrorF("{}: HandgunScriptQTV: field \"{}\" is not set; shots make no {}",
                            Owner().Path(),
                            bulletSpawnPoint ? "casingSpawnPoint" : "bulletSpawnPoint",
                            bulletSpawnPoint ? "casing" : "bullet");
    }
}

void HandgunScriptQTV::OnStart() {
    StartStep();
}

void HandgunScriptQTV::StartStep() {
    storedWeaponName_ = weaponName;
    SetLabel(currentWeaponText, weaponName);
    totalAmmo = Constants::totalBulletsInLevel;
    initialSwayPosition_ = Xform().LocalPosition();
    if (engine::AudioSource* source = shootAudioSource.Get()) {
        source->clip = shootSound;
    }
    StartRoutine(AutoReload());
    if (engine::TweenAnimation* tween = SliderTween()) {
        tween->Pause();
    }
    Constants::isGameFail = false;
    movingSince_ = -1.0;
    if (engine::Slider* slider = BulletSlider.Get()) {
        slider->SetMinValue(0.0f);
    }
    Invoke("updateBulletSlider", 1.0f);
}

void HandgunScriptQTV::updateBulletSlider() {
    if (engine::Slider* slider = BulletSlider.Get()) {
        slider->SetMaxValue(static_cast<float>(ammo));
        slider->SetValue(static_cast<float>(currentAmmo_));
    }
}

// ---------------------------------------------------------------- every frame

void HandgunScriptQTV::OnFrame() {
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

    const engine::Input* input = World().Service<engine::Input>();
    auto pressed = [input](engine::Key key) { return input && input->GetKeyDown(key); };
    auto held = [input](engine::Key key) { return input && input->GetKey(key); };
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

    const engine::Controls* controls = World().Service<engine::Controls>();
    if (controls && controls->GetButtonUp("Fire1") && !outOfAmmo_ && !isReloading_ &&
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
        if (!hasStartedSliderBack_) {
            hasStartedSliderBack_ = true;
            StartRoutine(HandgunSliderBackDelay());
        }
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

void HandgunScriptQTV::Aim(float dt) {
    const engine::Input* input = World().Service<engine::Input>();
    const bool aiming =
        input && input->GetButton("Fire2") && !isReloading_ && !isRunning_ && !isInspecting_;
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
}

void HandgunScriptQTV::TimeScaleKeys() {
    const engine::Input* input = World().Service<engine::Input>();
    if (!input) {
        return;
    }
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
        if (input->GetKeyDown(s.key)) {
            World().Time().SetTimeScale(s.scale);
            SetLabel(timescaleText, s.text);
        }
    }
}

void HandgunScriptQTV::AnimationCheck() {
    const engine::Animator* a = anim_.Get();
    const std::string_view state = a ? a->CurrentStateName(0) : std::string_view();
    isReloading_ = state == kReloadOutOfAmmo || state == kReloadAmmoLeft;
    isInspecting_ = state == "Inspect";
}

void HandgunScriptQTV::MagazineState() {
    engine::Animator* a = anim_.Get();
    if (currentAmmo_ != 0) {
        SetLabel(currentWeaponText, storedWeaponName_);
        outOfAmmo_ = false;
        if (a) {
            a->SetLayerWeight(1, 0.0f);
        }
        return;
    }
    SetLabel(currentWeaponText, "OUT OF AMMO");
    outOfAmmo_ = true;
    if (autoReload && !isReloading_ && !Constants::isGameComplete && !Constants::isGameFail) {
        StartRoutine(AutoReload());
    }
    if (a) {
        a->SetBool("Out Of Ammo Slider", true);
        a->SetLayerWeight(1, 1.0f);
    }
}

void HandgunScriptQTV::TutorialFeed() {
    if (!CastFromMainCamera()) {
        return;
    }
    engine::SettingsStore& prefs = Prefs(*this);
    if (prefs.GetInt(Constants::isTutorialFinish) != 0) {
        return;
    }
    const bool onBottle = hit_->object && hit_->object->CompareTag("Bottle");
    if (TutorialToShoot* prompt = TutorialToShoot::instance.Get()) {
        prompt->MsgToShoot(onBottle);
    }
    prefs.SetInt(Constants::startShooting, onBottle ? 1 : 0);
}

void HandgunScriptQTV::HolsterToggle() {
    const engine::Input* input = World().Service<engine::Input>();
    if (input && input->GetKeyDown(engine::Key::E)) {
        holstered_ = !hasBeenHolstered_;
        PlayClip(mainAudioSource, holstered_ ? holsterSound : takeOutSound);
        hasBeenHolstered_ = holstered_;
    }
    if (engine::Animator* a = anim_.Get()) {
        a->SetBool("Holster", holstered_);
    }
}

// ---------------------------------------------------------------- one shot

void HandgunScriptQTV::Fire() {
    if (CastFromMainCamera()) {
        engine::GameObject* object = hit_->object;
        // Only an unbroken bottle can be the last one: a broken bottle's pieces keep the tag.
        const auto* bottle = object ? object->GetComponent<BottleExplosion>() : nullptr;
        const bool lastBottle = object && object->CompareTag("Bottle") && bottle &&
                                bottle->IsLive() &&
                                Constants::totalTargets == Constants::targetHitCounter + 1;
        if (!lastBottle || !FireLastBottleShot(*object, hit_->point)) {
            engine::Log::Info("not hit to object");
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

bool HandgunScriptQTV::FireLastBottleShot(engine::GameObject& bottle, engine::Vec3 point) {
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
            "{}: HandgunScriptQTV: field \"LastCamerabulletPrefab\" gives no "
            "bullet; the last shot flies as an ordinary one",
            Owner().Path());
        return false;
    }
    Constants::isGameComplete = true;
    World().SendMessage(*slowMotion, "BulletFire", point);
    if (Prefs(*this).GetInt(Constants::isTutorialFinish) == 0) {
        if (const auto* menu = World().FindFirstActive<MenuUiController>()) {
            if (engine::GameObject* tutorial = menu->tutorialUI.Get()) {
                tutorial->SetActive(false);
            }
        }
    }
    if (auto* tweens = World().Service<engine::TweenSystem>()) {
        tweens->KillAll(false);
    }
    return true;
}

void HandgunScriptQTV::MuzzleEffects() {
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

void HandgunScriptQTV::OnLateFrame() {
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
        const engine::Input* input = World().Service<engine::Input>();
        const float mouseX = input ? input->GetAxis("Mouse X") : 0.0f;
        const float mouseY = input ? input->GetAxis("Mouse Y") : 0.0f;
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

void HandgunScriptQTV::Reload() {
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
    outOfAmmo_ = false;
    currentAmmo_ = ammo;  // the manual reload fills the magazine without taking the reserve
}

engine::Routine HandgunScriptQTV::AutoReload() {
    if (!hasStartedSliderBack_) {
        hasStartedSliderBack_ = true;
        StartRoutine(HandgunSliderBackDelay());
    }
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
        if (outOfAmmo_ && !isReloading_) {
            outOfAmmo_ = false;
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
    if (IsBonusMeterFull(Prefs(*this))) {
        if (!Constants::isGameComplete) {
            if (GameUiController* ui =
                    GameUiController::instance.GetOrLog("GameUiController.instance")) {
                ui->LevelComplete();
            }
        }
        co_return;
    }
    // A level completed meanwhile (the last bottle broke) takes no out-of-bullets decision.
    if (Constants::isGameComplete || Constants::isGameFail) {
        co_return;
    }
    if (!Constants::bollteIsMovingOrNot) {
        movingSince_ = -1.0;
        StartRoutine(WaitToGameFailOrComplete());
        co_return;
    }
    // A bottle still moving may yet fall and break: decide again at the next check, but fail
    // once bottles have kept moving for the whole grace, so the level cannot hang.
    const double now = World().Time().GameTime();
    if (movingSince_ < 0.0) {
        movingSince_ = now;
    }
    if (now - movingSince_ >= kMovingBottleGraceSeconds) {
        LogFailure();
        if (GameUiController* ui =
                GameUiController::instance.GetOrLog("GameUiController.instance")) {
            ui->LevelFailed();
        }
    }
}

engine::Routine HandgunScriptQTV::WaitToGameFailOrComplete() {
    co_await engine::WaitSeconds{1.0f};
    if (Constants::bollteIsMovingOrNot || Constants::isGameComplete) {
        co_return;  // the next automatic reload decides again
    }
    LogFailure();
    if (GameUiController* ui = GameUiController::instance.GetOrLog("GameUiController.instance")) {
        ui->LevelFailed();
    }
}

void HandgunScriptQTV::LogFailure() const {
    engine::Log::InfoF("Game Fail bottle moving: {}  total ammo {}  currentAmmo {}",
                       Constants::bollteIsMovingOrNot ? "True" : "False", totalAmmo, currentAmmo_);
}

engine::Routine HandgunScriptQTV::HandgunSliderBackDelay() {
    co_await engine::WaitSeconds{sliderBackTimer};
    if (engine::Animator* a = anim_.Get()) {
        a->SetBool("Out Of Ammo Slider", false);
        a->SetLayerWeight(1, 0.0f);
    }
    hasStartedSliderBack_ = false;
}

engine::Routine HandgunScriptQTV::GrenadeSpawnDelay() {
    co_await engine::WaitSeconds{grenadeSpawnDelay};
    Spawn(grenadePrefab, grenadeSpawnPoint);
}

engine::Routine HandgunScriptQTV::ShowBulletInMag() {
    co_await engine::WaitSeconds{showBulletInMagDelay};
    ShowBulletInMagNow(true);
}

engine::Routine HandgunScriptQTV::MuzzleFlashLight() {
    if (engine::PointLight* light = muzzleflashLight.Get()) {
        light->SetEnabled(true);
    }
    co_await engine::WaitSeconds{lightDuration};
    if (engine::PointLight* light = muzzleflashLight.Get()) {
        light->SetEnabled(false);
    }
}

// ---------------------------------------------------------------- helpers

bool HandgunScriptQTV::CastFromMainCamera() {
    hit_.reset();
    const engine::Camera* camera = engine::Camera::Main(World());
    engine::PhysicsWorld* physics = World().Service<engine::PhysicsWorld>();
    if (!camera || !physics) {
        return false;
    }
    const engine::Transform& view = camera->Owner().Xform();
    hit_ = physics->RayCast(view.Position(), view.Forward());
    return hit_.has_value();
}

void HandgunScriptQTV::PlayClip(const engine::WeakRef<engine::AudioSource>& source,
                                const std::string& clip) {
    if (engine::AudioSource* s = source.Get()) {
        if (s->clip != clip) {
            s->clip = clip;
        }
        s->Play();
    }
}

void HandgunScriptQTV::ShowBulletInMagNow(bool visible) {
    if (engine::MeshRenderer* renderer = bulletInMagRenderer.Get()) {
        renderer->SetEnabled(visible);
    }
}

engine::GameObject* HandgunScriptQTV::Spawn(const engine::TemplateRef& prefab,
                                            const engine::WeakRef<engine::GameObject>& at) {
    const engine::GameObject* point = at.Get();
    if (!point || !prefab.IsSet()) {
        return nullptr;
    }
    return World().Instantiate(prefab, point->Xform().Position(), point->Xform().Rotation());
}

void HandgunScriptQTV::PlayFromStart(std::string_view state) {
    if (engine::Animator* a = anim_.Get()) {
        a->Play(state, 0, 0.0f);
    }
}

engine::TweenAnimation* HandgunScriptQTV::SliderTween() const {
    const engine::Slider* slider = BulletSlider.Get();
    return slider ? slider->Owner().GetComponentInChildren<engine::TweenAnimation>(true) : nullptr;
}

}  // namespace game
