#include "app/shatter-bot/AimPolicy.h"

#include <cmath>
#include <vector>

#include "engine/input/Controls.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/level/LevelInfo.h"
#include "game/state/Constants.h"
#include "game/weapons/GunController.h"
#include "game/world/BottleExplosion.h"
#include "game/world/Explosion.h"
#include "game/world/ExplosiveBarrelScript.h"

namespace bot {
namespace {

using engine::Vec3;

/// A crosshair this close to its point needs no further turn, degrees.
constexpr float kOnTargetDegrees = 0.05f;
/// A view turning less than this per frame has settled, degrees.
constexpr float kSettledDegrees = 0.01f;
/// Half the height of the gap a bullet needs, metres (its ball, with a little to spare).
constexpr float kBulletRadius = 0.015f;

float DegreesBetween(Vec3 a, Vec3 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}

/// The bottle's enabled colliders: a broken bottle switches its own off.
std::vector<engine::Collider*> LiveColliders(const engine::GameObject& bottle) {
    std::vector<engine::Collider*> colliders;
    bottle.GetComponentsInChildren(colliders, false);
    std::erase_if(colliders, [](const engine::Collider* c) { return !c->IsLive(); });
    return colliders;
}

bool IsStanding(const game::BottleExplosion& bottle) {
    return bottle.IsLive() && !bottle.IsBroken() && !LiveColliders(bottle.Owner()).empty();
}

bool IsBarrel(const engine::GameObject& object) {
    return object.GetComponent<game::Explosion>() ||
           object.GetComponent<game::ExplosiveBarrelScript>();
}

/// A barrel of either kind that has not been set off; null for anything else.
const engine::Component* StandingBarrel(const engine::GameObject& object) {
    if (const auto* blast = object.GetComponent<game::Explosion>()) {
        return blast->IsLive() && !LiveColliders(object).empty() ? blast : nullptr;
    }
    if (const auto* fuel = object.GetComponent<game::ExplosiveBarrelScript>()) {
        return fuel->IsLive() && !fuel->explode && !LiveColliders(object).empty() ? fuel : nullptr;
    }
    return nullptr;
}

/// True when `object` is `root` or lies under it.
bool IsUnder(const engine::GameObject* object, const engine::GameObject& root) {
    for (const engine::Transform* t = object ? &object->Xform() : nullptr; t; t = t->Parent()) {
        if (&t->Owner() == &root) {
            return true;
        }
    }
    return false;
}

/// Whether a bullet from the active gun's muzzle would reach `point` on `bottle`: the muzzle
/// sits below and beside the eye, so a bottle half hidden behind a ledge can be in sight and
/// still be out of the bullet's reach at that point. The bullet is a small ball: its top and
/// bottom must pass too.
bool MuzzleReaches(engine::World& world, engine::PhysicsWorld& physics, Vec3 point,
                   const engine::GameObject& bottle) {
    const auto* gun = world.FindFirstActive<game::GunController>();
    const engine::GameObject* muzzle = gun ? gun->bulletSpawnPoint.Get() : nullptr;
    if (!muzzle) {
        return true;
    }
    const Vec3 from = muzzle->Xform().Position();
    for (const float lift : {0.0f, kBulletRadius, -kBulletRadius}) {
        const Vec3 offset(0.0f, lift, 0.0f);
        const auto hit = physics.RayCast(from + offset, glm::normalize(point - from));
        if (!hit || !IsUnder(hit->object, bottle)) {
            return false;
        }
    }
    return true;
}

}  // namespace

AimPolicy::AimPolicy(engine::GameObject& level, bool barrelsFirst)
    : level_(&level), stage_(barrelsFirst ? Stage::Barrels : Stage::Bottles) {}

int AimPolicy::BarrelBullets() const {
    // A press while the gun cannot fire spends nothing: the game's own count is taken.
    return stage_ == Stage::Barrels ? game::Constants::totalBulletUsedInLevel : barrelBullets_;
}

bool AimPolicy::IsStandingTarget(const engine::GameObject& object) const {
    if (stage_ == Stage::Barrels) {
        return StandingBarrel(object) != nullptr;
    }
    const auto* bottle = object.GetComponent<game::BottleExplosion>();
    return bottle && IsStanding(*bottle);
}

std::vector<engine::GameObject*> AimPolicy::Targets() const {
    std::vector<engine::GameObject*> targets;
    const engine::GameObject* level = level_.Get();
    if (!level) {
        return targets;
    }
    const auto collect = [&](const auto& components) {
        for (const engine::Component* c : components) {
            if (IsStandingTarget(c->Owner())) {
                targets.push_back(&c->Owner());
            }
        }
    };
    if (stage_ == Stage::Barrels) {
        std::vector<game::Explosion*> blasts;
        std::vector<game::ExplosiveBarrelScript*> fuel;
        level->GetComponentsInChildren(blasts, false);
        level->GetComponentsInChildren(fuel, false);
        collect(blasts);
        collect(fuel);
        return targets;
    }
    const auto* info = level->GetComponent<game::LevelInfo>();
    if (engine::GameObject* parent = info ? info->breakableObjectsParent.Get() : nullptr) {
        std::vector<game::BottleExplosion*> bottles;
        parent->GetComponentsInChildren(bottles, false);
        collect(bottles);
    }
    return targets;
}

engine::GameObject* AimPolicy::TargetOnCrosshair(engine::World& world, Vec3 eye,
                                                 Vec3 forward) const {
    engine::PhysicsWorld& physics = world.Require<engine::PhysicsWorld>();
    const auto hit = physics.RayCast(eye, forward);
    for (const engine::Transform* t = hit ? &hit->object->Xform() : nullptr; t; t = t->Parent()) {
        engine::GameObject& object = t->Owner();
        if (object.GetComponent<game::BottleExplosion>() || IsBarrel(object)) {
            return IsStandingTarget(object) && MuzzleReaches(world, physics, hit->point, object)
                       ? &object
                       : nullptr;
        }
    }
    return nullptr;
}

AimPolicy::Target AimPolicy::ChooseTarget(engine::World& world, Vec3 eye, Vec3 forward) const {
    Target best;
    engine::PhysicsWorld& physics = world.Require<engine::PhysicsWorld>();
    const std::vector<engine::GameObject*> targets = Targets();
    for (engine::GameObject* object : targets) {
        if (object == skipped_.Get() && targets.size() > 1) {
            continue;
        }
        // Halfway up its shape first (a bottle's origin is its foot, where a shot skims the
        // shelf), then its origin, then points halfway to its edges as the player sees them:
        // a half-hidden bottle is shot where it shows and the bullet can reach.
        engine::Collider* collider = LiveColliders(*object).front();
        const Vec3 centre = collider->Owner().Xform().TransformPoint(collider->Center());
        const Vec3 toward = glm::normalize(centre - eye);
        const Vec3 side = glm::normalize(glm::cross(toward, Vec3(0, 1, 0)));
        const Vec3 up = glm::cross(side, toward);
        const Vec3 top = collider->ClosestPoint(centre + up * 10.0f);
        const Vec3 probes[] = {
            glm::mix(centre, top, 0.5f), centre,
            glm::mix(centre, collider->ClosestPoint(centre - up * 10.0f), 0.5f),
            glm::mix(centre, collider->ClosestPoint(centre - side * 10.0f), 0.5f),
            glm::mix(centre, collider->ClosestPoint(centre + side * 10.0f), 0.5f)};
        for (size_t i = 0; i < std::size(probes); ++i) {
            const Vec3 point = probes[i];
            const Vec3 direction = glm::normalize(point - eye);
            const auto hit = physics.RayCast(eye, direction);
            if (!hit || !IsUnder(hit->object, *object) ||
                !MuzzleReaches(world, physics, hit->point, *object)) {
                continue;
            }
            const float angle = DegreesBetween(direction, forward);
            if (!best.bottle || angle < best.angle) {
                best = {object, point, angle};
            }
            break;
        }
    }
    return best;
}

void AimPolicy::Step(engine::World& world, engine::InputSystem& input) {
    engine::InputScript* script = input.Script();
    const engine::Camera* camera = engine::Camera::Main(world);
    if (!script || !camera || gaveUp_ || game::Constants::isGameComplete ||
        game::Constants::isGameFail || world.Time().TimeScale() <= 0.0f) {
        return;
    }
    const engine::Transform& view = camera->Owner().Xform();
    const Vec3 eye = view.Position();
    const Vec3 forward = glm::normalize(view.Forward());
    const int64_t now = input.ScriptFrame();
    if (stage_ == Stage::AfterBlasts) {
        if (++blastFrames_ < kBlastSettleFrames) {
            return;
        }
        stage_ = Stage::Bottles;
        target_.Reset(nullptr);
        skipped_.Reset(nullptr);
    }
    ++phaseFrames_;

    if (phase_ == Phase::Settle) {
        const bool moving = DegreesBetween(forward, lastForward_) > kSettledDegrees;
        lastForward_ = forward;
        if (phaseFrames_ < 2 || (moving && phaseFrames_ < kSettleFrames)) {
            return;
        }
    }
    if (phase_ == Phase::Shot) {
        const engine::GameObject* target = target_.Get();
        const bool standing = target && IsStandingTarget(*target);
        if (phaseFrames_ < kShotFrames && standing) {
            return;
        }
    }
    phase_ = Phase::Aim;
    phaseFrames_ = 0;

    // An empty magazine fills itself; the bot waits as a player would.
    if (const auto* gun = world.FindFirstActive<game::GunController>();
        gun && (gun->CurrentAmmo() == 0 || gun->IsOutOfAmmo())) {
        return;
    }
    if (engine::GameObject* bottle = TargetOnCrosshair(world, eye, forward)) {
        script->Press(now, "Fire1").Release(now + 1, "Fire1");
        ++shots_;
        target_.Reset(bottle);
        swipesAtTarget_ = 0;
        phase_ = Phase::Shot;
        return;
    }
    const Target target = ChooseTarget(world, eye, forward);
    if (!target.bottle && stage_ == Stage::Barrels) {
        stage_ = Stage::AfterBlasts;  // none left in sight: the bottles next
        blastFrames_ = 0;
        barrelBullets_ = game::Constants::totalBulletUsedInLevel;
        return;
    }
    if (!target.bottle) {
        gaveUp_ = ++blindFrames_ > kBlindFramesToGiveUp;
        return;
    }
    blindFrames_ = 0;
    if (target.bottle != target_.Get()) {
        target_.Reset(target.bottle);
        swipesAtTarget_ = 0;
    }
    if (++swipesAtTarget_ > kSwipesPerTarget) {
        skipped_.Reset(target.bottle);
        target_.Reset(nullptr);
        return;
    }
    if (target.angle < kOnTargetDegrees) {
        return;
    }
    // The turn toward the point in the view's own frame: yaw right and pitch up positive.
    const Vec3 local = glm::inverse(view.Rotation()) * glm::normalize(target.point - eye);
    const float yaw = glm::degrees(std::atan2(local.x, -local.z));
    const float pitch = glm::degrees(std::atan2(local.y, std::hypot(local.x, local.z)));
    const auto* prefs = world.Service<engine::SettingsStore>();
    const float sensitivity = prefs ? prefs->GetFloat(game::Constants::Senstivity) : 0.0f;
    const float degreesPerPixel =
        engine::Controls::kSwipeAxisPerPixel * sensitivity * world.Time().TimeScale();
    if (degreesPerPixel <= 0.0f) {
        gaveUp_ = true;  // a view that no swipe turns cannot be aimed
        return;
    }
    // Swipes are reference pixels with +y down.
    script->Swipe(now, {yaw / degreesPerPixel, -pitch / degreesPerPixel});
    lastForward_ = forward;
    phase_ = Phase::Settle;
}

}  // namespace bot
