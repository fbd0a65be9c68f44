#include "game/world/HitEffects.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/Gravity.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ColorSpace.h"
#include "engine/render/Mesh.h"
#include "engine/scene/World.h"

namespace game {
namespace {

/// The shard mesh's outline spans 0.56 to 1.0 of its scale across.
constexpr float kShardNarrowest = 0.56f;
/// Shard meshes of this many shapes, shared by the pool.
constexpr int kShardShapes = 12;
/// Seconds over which a shard shrinks away at the end of its life, and a hole fades.
constexpr float kShardShrink = 0.3f;
constexpr float kHoleFade = 1.0f;
/// A hole sits this far off its surface, metres, so it never fights with it for depth.
constexpr float kHoleLift = 0.002f;
/// Below this fall speed a landing shard stops bouncing and slides, m/s.
constexpr float kRestSpeed = 0.4f;
/// Share of a sliding shard's speed lost per second.
constexpr float kSlideDrag = 5.0f;
/// Where nothing lies below, metres under the shard: it falls until it has shrunk away.
constexpr float kNoGround = -1e6f;
// Serves both the ray of a break and the later look under a landing shard, so a shard that flies
// off a ledge higher than about 6 m finds no ground and keeps falling.
constexpr float kGroundReach = 6.0f;
/// The effects' own random sequence: how many pieces fly never shifts the game's.
constexpr uint64_t kSeed = 0x5eed;

// Draws a point in a cube and scales it to length 1; a point too near the centre has no usable
// direction, so straight up stands in and nothing divides by zero.
engine::Vec3 UnitVector(engine::Random& rng) {
    const engine::Vec3 v(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f));
    const float length = glm::length(v);
    return length > 1e-4f ? v / length : engine::Vec3(0.0f, 1.0f, 0.0f);
}

/// A rotation turning +Y onto `up` (unit).
engine::Quat TurnUpTo(engine::Vec3 up) {
    return glm::rotation(engine::Vec3(0.0f, 1.0f, 0.0f), up);
}

}  // namespace

void HitEffects::Reflect(engine::TypeBuilder<HitEffects>& t) {
    t.Field("shardsPerBreak", &HitEffects::shardsPerBreak);
    t.Field("shardSize", &HitEffects::shardSize);
    t.Field("shardSpeed", &HitEffects::shardSpeed);
    t.Field("shardLift", &HitEffects::shardLift);
    t.Field("shardSpin", &HitEffects::shardSpin);
    t.Field("shardLifetime", &HitEffects::shardLifetime);
    t.Field("shardBounce", &HitEffects::shardBounce);
    t.Field("glitter", &HitEffects::glitter);
    t.Field("flash", &HitEffects::flash);
    t.Field("drops", &HitEffects::drops);
    t.Field("glitterPerBreak", &HitEffects::glitterPerBreak);
    t.Field("dropsPerBreak", &HitEffects::dropsPerBreak);
    t.Field("sparks", &HitEffects::sparks);
    t.Field("dust", &HitEffects::dust);
    t.Field("sparksPerImpact", &HitEffects::sparksPerImpact);
    t.Field("dustPerImpact", &HitEffects::dustPerImpact);
    t.Field("holeSize", &HitEffects::holeSize);
    t.Field("holeLifetime", &HitEffects::holeLifetime);
    t.Field("holeMaterial", &HitEffects::holeMaterial);
}

void HitEffects::OnCreate() {
    // Kept within the pool so that one break can't take back shards it has just thrown.
    shardsPerBreak = std::clamp(shardsPerBreak, 0, kShardPool);
    // Neither lifetime may be shorter than its shrinking phase, or a piece would first appear
    // already partly shrunk.
    shardLifetime = std::max(shardLifetime, kShardShrink);
    holeLifetime = std::max(holeLifetime, kHoleFade);
    random_.Seed(kSeed);
    // Every piece exists from the start, hidden: a break or an impact only moves them.
    for (int i = 0; i < kShardPool; ++i) {
        engine::GameObject& piece = World().CreateObject("Shard", &Xform());
        auto& renderer = piece.AddComponent<engine::MeshRenderer>();
        renderer.castShadows = false;
        // Neighbours in the pool differ in shape: a break of 24 takes 24 in a row and shows each
        // of the 12 shapes twice.
        renderer.SetMesh("shard", {static_cast<float>(i % kShardShapes)});
        renderer.SetMaterial("GlassClear");
        renderer.SetEnabled(false);
        shards_[i].xform = &piece.Xform();
        shards_[i].renderer = &renderer;
    }
    for (int i = 0; i < kHolePool; ++i) {
        engine::GameObject& hole = World().CreateObject("Hole", &Xform());
        auto& renderer = hole.AddComponent<engine::MeshRenderer>();
        renderer.castShadows = false;
        renderer.SetMesh("cylinder", {12.0f});
        renderer.SetMaterial(holeMaterial);
        renderer.SetEnabled(false);
        holes_[i].xform = &hole.Xform();
        holes_[i].renderer = &renderer;
    }
}

void HitEffects::OnStart() {
    // ProjectileBehaviour looks here first and places its own hitWallParticles while this
    // reference is empty.
    instance.Reset(this);
}

// With the default shardSize.x of 0.2 this is 0.2 * 0.56 = 0.112 of the height. It relies on x
// being the smaller end of the range.
float HitEffects::NarrowestShardShare() const {
    return shardSize.x * kShardNarrowest;
}

// Measures along the bottle's own Y axis, so a tilted bottle keeps its height: the length of the
// matrix's Y column is the world scale, and a mesh 2 units tall at scale 0.15 gives 0.3 m. With no
// renderer, no mesh or a flat mesh it returns 0.25 m, so shards never get a size of zero from it.
float HitEffects::BottleHeight(const engine::MeshRenderer* glass) {
    constexpr float kUnknown = 0.25f;
    const engine::Mesh* mesh = glass ? glass->ResolvedMesh() : nullptr;
    if (!mesh) {
        return kUnknown;
    }
    const float scale = glm::length(engine::Vec3(glass->Xform().LocalToWorld()[1]));
    const float height = (mesh->BoundsMax().y - mesh->BoundsMin().y) * scale;
    return height > 0.0f ? height : kUnknown;
}

// Moves a shared particle system to the spot before emitting, so the order matters. `facing` must
// be a unit vector, as glm::rotation expects; an unset system or a count of zero or less does
// nothing.
void HitEffects::Burst(engine::ParticleSystem* system, engine::Vec3 at, engine::Vec3 facing,
                       int count, engine::Color tint) {
    if (!system || count <= 0) {
        return;
    }
    engine::Transform& t = system->Xform();
    t.SetPosition(at);
    // Particles leave along the system's -Z: turn it to face `facing`.
    t.SetRotation(glm::rotation(engine::Vec3(0.0f, 0.0f, -1.0f), facing));
    system->EmitTinted(count, tint);
}

void HitEffects::Break(engine::Vec3 point, const engine::MeshRenderer* glass) {
    const std::string* look = glass && !glass->material.empty() ? &glass->material : nullptr;
    // One ray serves the whole break, from 5 cm above the point so that it doesn't start level
    // with the surface the bottle stands on. StepShard looks again under each shard when it first
    // comes down.
    const float ground = GroundBelow(point + engine::Vec3(0.0f, 0.05f, 0.0f), kGroundReach);
    const float height = BottleHeight(glass);
    for (int k = 0; k < shardsPerBreak; ++k) {
        Shard& shard = shards_[nextShard_];
        // The ring wraps without asking whether the piece is still live: at 24 shards a break, the
        // seventh break reuses those of the first.
        nextShard_ = (nextShard_ + 1) % kShardPool;
        engine::Vec3 out = UnitVector(random_);
        // Folds downward directions up and halves the rise, so shards spread sideways more than
        // they climb: a y of -0.8 becomes 0.4, before a random part of shardLift is added.
        out.y = std::abs(out.y) * 0.5f;
        const engine::Vec3 direction =
            glm::normalize(out + engine::Vec3(0.0f, shardLift, 0.0f) * random_.Value());
        // Born over the bottle's height, from its base to its shoulder.
        const engine::Vec3 born =
            point + engine::Vec3(out.x * 0.15f, random_.Range(0.1f, 0.8f), out.z * 0.15f) * height;
        shard.velocity = direction * random_.Range(shardSpeed.x, shardSpeed.y);
        shard.axis = UnitVector(random_);
        shard.spin = random_.Range(0.3f, 1.0f) * shardSpin;
        // A bottle 0.25 m tall gives shards 0.05 to 0.085 m in scale across, and twice that
        // lengthwise.
        shard.size = random_.Range(shardSize.x, shardSize.y) * height;
        // The piece may come from an earlier break, so its age, floor and check flag must all
        // start afresh.
        shard.age = 0.0f;
        shard.floorY = ground;
        shard.floorChecked = false;
        shard.live = true;
        shard.xform->SetPosition(born);
        shard.xform->SetRotation(glm::angleAxis(random_.Range(0.0f, 6.283f), shard.axis));
        shard.xform->SetLocalScale(engine::Vec3(shard.size, shard.size * 2.0f, shard.size));
        if (look && shard.renderer->material != *look) {
            shard.renderer->SetMaterial(*look);
        }
        shard.renderer->SetEnabled(true);
    }
    // `point` counts as the bottle's base here, so this lies a little below half its height.
    const engine::Vec3 middle = point + engine::Vec3(0.0f, 0.45f * height, 0.0f);
    Burst(glitter.Get(), middle, engine::Vec3(0.0f, 1.0f, 0.0f), glitterPerBreak,
          engine::Color(1.0f));
    Burst(flash.Get(), middle, engine::Vec3(0.0f, 1.0f, 0.0f), 1, engine::Color(1.0f));
    Burst(drops.Get(), middle, engine::Vec3(0.0f, 1.0f, 0.0f), dropsPerBreak, engine::Color(1.0f));
}

void HitEffects::Impact(engine::Vec3 point, engine::Vec3 normal,
                        const engine::MeshRenderer* surface) {
    const float length = glm::length(normal);
    const engine::Vec3 up = length > 1e-4f ? normal / length : engine::Vec3(0.0f, 1.0f, 0.0f);
    // Particles take linear colours; a material's colour is written as picked (sRGB).
    engine::Vec3 albedo(0.6f, 0.58f, 0.55f);
    if (surface) {
        albedo = engine::Vec3(surface->CurrentMaterial().color);
    }
    const engine::Color tint(engine::SrgbToLinear(albedo), 1.0f);
    Burst(sparks.Get(), point + up * 0.01f, up, sparksPerImpact, engine::Color(1.0f));
    Burst(dust.Get(), point + up * 0.01f, up, dustPerImpact, tint);

    Hole& hole = holes_[nextHole_];
    nextHole_ = (nextHole_ + 1) % kHolePool;
    hole.age = 0.0f;
    hole.live = true;
    hole.xform->SetPosition(point + up * kHoleLift);
    hole.xform->SetRotation(TurnUpTo(up));
    hole.xform->SetLocalScale(engine::Vec3(holeSize, 0.001f, holeSize));
    hole.renderer->SetEnabled(true);
}

float HitEffects::GroundBelow(engine::Vec3 from, float reach) const {
    const auto hit = World().Require<engine::PhysicsWorld>().RayCast(
        from, engine::Vec3(0.0f, -1.0f, 0.0f), reach);
    return hit ? hit->point.y : kNoGround;
}

void HitEffects::StepShard(Shard& shard, float dt) {
    shard.age += dt;
    if (shard.age >= shardLifetime) {
        shard.live = false;
        shard.renderer->SetEnabled(false);
        return;
    }
    engine::Vec3 position = shard.xform->Position();
    const bool resting = shard.spin == 0.0f && shard.velocity.y == 0.0f;
    if (!resting) {
        shard.velocity.y -= engine::kGravity * dt;
    }
    position += shard.velocity * dt;
    const float bottom = shard.floorY + shard.size * 0.1f;
    if (position.y <= bottom && shard.velocity.y <= 0.0f) {
        // It reached the height of what lay under the break: is there still ground beneath it,
        // or did it fly off the edge?
        if (!shard.floorChecked) {
            shard.floorChecked = true;
            const float under = GroundBelow(
                engine::Vec3(position.x, shard.floorY + 0.05f, position.z), kGroundReach);
            if (under < shard.floorY - 0.02f) {
                shard.floorY = under;
            }
        }
        if (position.y <= shard.floorY + shard.size * 0.1f) {
            position.y = shard.floorY + shard.size * 0.1f;
            shard.velocity.y = -shard.velocity.y * shardBounce;
            shard.velocity.x *= 0.6f;
            shard.velocity.z *= 0.6f;
            shard.spin *= 0.5f;
            if (shard.velocity.y < kRestSpeed) {
                shard.velocity.y = 0.0f;
                shard.spin = 0.0f;
            }
        }
    }
    if (shard.velocity.y == 0.0f && shard.spin == 0.0f) {
        const float keep = std::max(0.0f, 1.0f - kSlideDrag * dt);
        shard.velocity.x *= keep;
        shard.velocity.z *= keep;
    }
    shard.xform->SetPosition(position);
    if (shard.spin != 0.0f) {
        shard.xform->SetRotation(glm::angleAxis(shard.spin * dt, shard.axis) *
                                 shard.xform->Rotation());
    }
    const float left = shardLifetime - shard.age;
    if (left < kShardShrink) {
        const float s = shard.size * left / kShardShrink;
        shard.xform->SetLocalScale(engine::Vec3(s, s * 2.0f, s));
    }
}

void HitEffects::OnFrame() {
    const float dt = World().Time().DeltaTime();
    if (dt <= 0.0f) {
        return;
    }
    for (Shard& shard : shards_) {
        if (shard.live) {
            StepShard(shard, dt);
        }
    }
    for (Hole& hole : holes_) {
        if (!hole.live) {
            continue;
        }
        hole.age += dt;
        if (hole.age >= holeLifetime) {
            hole.live = false;
            hole.renderer->SetEnabled(false);
            continue;
        }
        const float left = holeLifetime - hole.age;
        if (left < kHoleFade) {
            // The fade is a shrink across, not a change of opacity: half a second before its end a
            // 0.035 m hole measures 0.0175 m.
            const float s = holeSize * left / kHoleFade;
            hole.xform->SetLocalScale(engine::Vec3(s, 0.001f, s));
        }
    }
}

int HitEffects::LiveShards() const {
    return static_cast<int>(
        std::count_if(shards_.begin(), shards_.end(), [](const Shard& s) { return s.live; }));
}

int HitEffects::LiveHoles() const {
    return static_cast<int>(
        std::count_if(holes_.begin(), holes_.end(), [](const Hole& h) { return h.live; }));
}

}  // namespace game
