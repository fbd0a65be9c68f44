#include "game/world/BottleExplosion.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"
#include "game/GameMessages.h"
#include "game/level/GameUiController.h"
#include "game/state/Constants.h"
#include "game/state/Haptics.h"
#include "game/state/Prefs.h"
#include "game/state/SoundManager.h"
#include "game/world/HitEffects.h"
#include "game/world/NonNegativeField.h"

namespace game {
namespace {

template <class T>
void SetAllEnabled(engine::GameObject& object, bool enabled) {
    // By index: a hook that runs may add a component.
    const auto& components = object.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        if (auto* c = dynamic_cast<T*>(components[i].get())) {
            c->SetEnabled(enabled);
        }
    }
}

}  // namespace

void BottleExplosion::Reflect(engine::TypeBuilder<BottleExplosion>& t) {
    t.Field("bottleExplosion", &BottleExplosion::bottleExplosion);
    t.Field("brokenSound", &BottleExplosion::brokenSound);
    t.Field("reward", &BottleExplosion::reward);
    t.Field("cashPrefab", &BottleExplosion::cashPrefab);
    t.Field("explosiveBottle", &BottleExplosion::explosiveBottle);
    t.Field("explosiveRadius", &BottleExplosion::explosiveRadius);
    t.Field("explosivePower", &BottleExplosion::explosivePower);
    t.Field("BottleMaterials", &BottleExplosion::BottleMaterials);
    t.Operation(kExplosion, &BottleExplosion::Explosion);
    t.Operation(kApplyDamage, &BottleExplosion::ApplyDamage);
}

void BottleExplosion::OnStart() {
    // Must come before CheckData, which reads renderer_ to report a missing renderer in effect
    // mode.
    renderer_.Reset(GetComponent<engine::MeshRenderer>());
    CheckData();
    if (!BottleMaterials.empty()) {
        const int count = static_cast<int>(BottleMaterials.size());
        // The index relies on Range leaving out its upper bound: three materials give 0, 1 or 2.
        const std::string& look = BottleMaterials[World().Rng().Range(0, count)];
        if (engine::MeshRenderer* renderer = renderer_.Get()) {
            renderer->SetMaterial(look);
        }
        // The pieces show the same glass once they fly.
        if (!bottleExplosion.IsSet()) {
            for (engine::Transform* child : Xform().Children()) {
                if (auto* piece = child->Owner().GetComponent<engine::MeshRenderer>()) {
                    piece->SetMaterial(look);
                }
            }
        }
    }
    StartRoutine(CheckMoving());
}

void BottleExplosion::CheckData() {
    RequireNonNegative(*this, kTypeName, "explosiveRadius", explosiveRadius, kDefaultBlastSize);
    RequireNonNegative(*this, kTypeName, "explosivePower", explosivePower, kDefaultBlastSize);
    std::string missing;
    const auto note = [&missing](const std::string& what) {
        missing += missing.empty() ? what : ", " + what;
    };
    if (!GetComponent<engine::Collider>()) {
        note("no collider on the bottle");
    }
    // The two modes need different parts. Effect mode hides the bottle's own renderer, while
    // pieces mode needs a collider and a body on each child; a renderer on the whole bottle is
    // optional there.
    if (bottleExplosion.IsSet()) {
        if (!renderer_) {
            note("no MeshRenderer on the bottle");
        }
    } else {
        for (engine::Transform* child : Xform().Children()) {
            const engine::GameObject& piece = child->Owner();
            if (!piece.GetComponent<engine::Collider>()) {
                note("piece \"" + piece.Name() + "\" has no collider");
            }
            if (!piece.GetComponent<engine::RigidBody>()) {
                note("piece \"" + piece.Name() + "\" has no RigidBody");
            }
        }
        if (Xform().ChildCount() == 0) {
            note("no pieces");
        }
    }
    if (!missing.empty()) {
        engine::Log::ErrorF("{}: BottleExplosion ({} mode): {}; it still breaks and counts",
                            Owner().Path(), bottleExplosion.IsSet() ? "effect" : "pieces", missing);
    }
}

engine::Routine BottleExplosion::CheckMoving() {
    // One check after the other, as long as the bottle's object lives.
    for (;;) {
        const engine::Vec3 recorded = Xform().Position();
        co_await engine::WaitSeconds{kMovingCheckSeconds};
        // Compares the two end positions exactly, so the slightest drift counts as moving, while a
        // bottle that is back at precisely the recorded position after half a second counts as
        // still.
        Constants::bollteIsMovingOrNot = Xform().Position() != recorded;
    }
}

BottleExplosion* BottleExplosion::AimedAt(engine::World& world, engine::Vec3 point) {
    // The hit point lies on the bottle's collider surface, up to float rounding.
    constexpr float kTouch = 0.01f;
    BottleExplosion* best = nullptr;
    float bestDistance = 0.0f;
    const auto consider = [&](BottleExplosion* bottle, float distance) {
        if (bottle && !bottle->broken_ && bottle->IsLive() && (!best || distance < bestDistance)) {
            best = bottle;
            bestDistance = distance;
        }
    };
    std::vector<engine::Collider*> hits;
    world.Require<engine::PhysicsWorld>().OverlapSphere(
        point, kTouch, engine::PhysicsWorld::kAllLayers, hits, false);
    for (engine::Collider* hit : hits) {
        consider(hit->Owner().GetComponent<BottleExplosion>(),
                 glm::distance(hit->ClosestPoint(point), point));
    }
    if (best) {
        return best;
    }
    std::vector<BottleExplosion*> standing;
    for (engine::GameObject* root : world.Roots()) {
        root->GetComponentsInChildren(standing);
    }
    for (BottleExplosion* bottle : standing) {
        consider(bottle, glm::distance(bottle->Xform().Position(), point));
    }
    return best;
}

void BottleExplosion::OnCollisionEnter(const engine::Contact& contact) {
    // The tag is compared exactly as spelled here, so scene objects must carry the same spelling.
    if (contact.other && contact.other->CompareTag("Environmant")) {
        Explosion();
    }
}

void BottleExplosion::Explosion() {
    // Two projectiles in one step, a chain reaching it twice or a contact after the shot:
    // a bottle breaks and counts once.
    if (broken_) {
        return;
    }
    // Set before any consequence runs, because Blast can come back into this method: explosive
    // bottle A breaks B, and B's blast finds A again. That inner call must see the flag, or the
    // two would recurse without end.
    broken_ = true;
    const engine::Vec3 point = Xform().Position();
    const engine::Quat rotation = Xform().Rotation();
    engine::World& world = World();

    // The remains hold still until they go: no fall, no moving report, no physics cost.
    if (auto* body = GetComponent<engine::RigidBody>()) {
        body->SetKinematic(true);
    }
    if (bottleExplosion.IsSet()) {
        BreakIntoEffect(point);
    } else {
        BreakIntoPieces(point);
    }
    if (explosiveBottle) {
        // Comes after the break, when the pieces are already loose with their colliders and bodies
        // active, so the blast can push them as well.
        Blast(point);
    }
    if (reward.IsSet()) {
        world.Instantiate(reward, point, rotation);
    }

    engine::SettingsStore& prefs = Prefs(*this);
    if (prefs.GetInt(Constants::vibrationPref) == 1) {
        PlayHaptic(world, HapticPreset::RigidImpact);
    }
    if (prefs.GetInt(Constants::soundsPref) == 1) {
        if (SoundManager* sounds = SoundManager::instance.Get()) {
            sounds->PlayOneShotSound(brokenSound);
        }
    }

    // Equality makes completion fire on the exact count that reaches the total. With three targets
    // and an explosive bottle that breaks the other two, the neighbours count 1 and 2 inside
    // Blast, then this bottle counts 3 and completes the level.
    ++Constants::targetHitCounter;
    if (Constants::totalTargets == Constants::targetHitCounter) {
        if (GameUiController* ui = GameUiController::instance.Get()) {
            ui->LevelComplete();
        }
    }
    if (cashPrefab.IsSet()) {
        world.Instantiate(cashPrefab, point, rotation);
    }
}

void BottleExplosion::DisableOwnColliders() {
    SetAllEnabled<engine::Collider>(Owner(), false);
}

void BottleExplosion::BreakIntoEffect(engine::Vec3 point) {
    DisableOwnColliders();
    // The game scene's pooled effects where it has them; the effect template elsewhere.
    if (HitEffects* effects = HitEffects::instance.Get()) {
        // The renderer is handed over before it is switched off below; it is null when the bottle
        // has none.
        effects->Break(point, renderer_.Get());
    } else {
        World().Instantiate(bottleExplosion, point + engine::Vec3(0.0f, kEffectLift, 0.0f),
                            engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    if (engine::MeshRenderer* renderer = renderer_.Get()) {
        renderer->SetEnabled(false);
    }
    World().Destroy(Owner(), kEffectModeRemoval);
}

void BottleExplosion::BreakIntoPieces(engine::Vec3 point) {
    DisableOwnColliders();
    // The whole bottle's look, if it has one, gives way to its pieces.
    if (engine::MeshRenderer* renderer = renderer_.Get()) {
        renderer->SetEnabled(false);
    }
    // The pieces leave the bottle so that they fly on after it is gone, and each removes
    // itself soon after: a level's worth of shards never piles up in the physics.
    std::vector<engine::Transform*> pieces(Xform().Children());
    // Walks the copy because SetParent takes each child out of the bottle's own list, which would
    // change underneath the loop.
    for (engine::Transform* child : pieces) {
        engine::GameObject& piece = child->Owner();
        child->SetParent(nullptr, true);
        SetAllEnabled<engine::Collider>(piece, true);
        SetAllEnabled<engine::MeshRenderer>(piece, true);
        // The kinematic state has to be cleared before the force is applied, since a kinematic
        // body does not respond to forces.
        if (auto* body = piece.GetComponent<engine::RigidBody>()) {
            body->SetKinematic(false);
            body->AddExplosionForce(kPieceForce, point, kPieceRadius);
        }
        World().Destroy(piece, kPieceLifetime);
    }
    // The bottle goes after 2 seconds and the pieces after 3. They can outlast it only because the
    // loop has detached them; children would be removed along with their parent.
    World().Destroy(Owner(), kPiecesModeRemoval);
}

void BottleExplosion::Blast(engine::Vec3 point) {
    // A list per blast: the blasts it sets off run their own queries meanwhile.
    std::vector<engine::Collider*> hits;
    World().Require<engine::PhysicsWorld>().OverlapSphere(point, explosiveRadius,
                                                          engine::PhysicsWorld::kAllLayers, hits);
    for (engine::Collider* hit : hits) {
        auto* body = hit->Owner().GetComponent<engine::RigidBody>();
        if (!body) {
            continue;
        }
        body->AddExplosionForce(explosivePower, point, explosiveRadius, kBlastUpwardsModifier);
        if (auto* other = body->Owner().GetComponent<BottleExplosion>()) {
            other->Explosion();
        }
    }
}

}  // namespace game
