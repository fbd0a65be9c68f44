#pragma once
// On every bottle of a level (the level counts these to know how many bottles it holds). The
// first break request breaks it, once: into a shatter effect copy (effect mode) or into its
// pre-cut pieces, which fly apart and remove themselves (pieces mode). An explosive bottle
// also blasts and breaks its neighbours; the break leaves the reward and cash copies, plays
// the haptic pulse and the sound the stored switches allow, counts the bottle and, for the
// last one, completes the level. While it stands it reports whether it is moving.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class BottleExplosion final : public engine::Component {
public:
    static constexpr const char* kTypeName = "BottleExplosion";
    static void Reflect(engine::TypeBuilder<BottleExplosion>& t);

    /// Shatter effect; when set the bottle breaks as an effect, else into its pieces.
    engine::TemplateRef bottleExplosion;
    /// Break sound (a clip name of assets/sounds.json).
    std::string brokenSound;
    /// Optional object left where the bottle broke (an ammo pickup).
    engine::TemplateRef reward;
    /// Optional cash object created where the bottle broke.
    engine::TemplateRef cashPrefab;
    /// The break also blasts and breaks what stands around it.
    bool explosiveBottle = false;
    /// The blast's radius and force when scene data sets none, or a negative or non-finite one.
    static constexpr float kDefaultBlastSize = 20.0f;
    /// Metres.
    float explosiveRadius = kDefaultBlastSize;
    /// Blast force.
    float explosivePower = kDefaultBlastSize;
    /// Material names (assets/materials.json); one is drawn at random at start.
    std::vector<std::string> BottleMaterials;

    /// The push every piece gets from the break point, and its reach (metres).
    static constexpr float kPieceForce = 20.0f;
    static constexpr float kPieceRadius = 20.0f;
    /// The blast of an explosive bottle tilts upward by this much (metres).
    static constexpr float kBlastUpwardsModifier = 3.0f;
    /// The shatter effect appears this far above the bottle's origin (metres).
    static constexpr float kEffectLift = 0.2f;
    /// Seconds of game time the broken bottle's object lives on, per mode.
    static constexpr float kEffectModeRemoval = 1.0f;
    static constexpr float kPiecesModeRemoval = 2.0f;
    /// Seconds of game time a released piece flies before it removes itself.
    static constexpr float kPieceLifetime = 3.0f;
    /// Seconds of game time between two moving checks.
    static constexpr float kMovingCheckSeconds = 0.5f;

    void OnStart() override;
    void OnCollisionEnter(const engine::Contact& contact) override;

    /// Breaks the bottle; a bottle already broken ignores it.
    void Explosion();

    bool IsBroken() const { return broken_; }

    /// The standing bottle a shot at `point` aimed at: the one whose collider holds or
    /// touches the point, else the one standing nearest to it; null when none stands.
    static BottleExplosion* AimedAt(engine::World& world, engine::Vec3 point);

private:
    /// Barrel blasts send this to everything they push; a bottle does not care.
    void ApplyDamage() {}
    /// Every kMovingCheckSeconds: whether the bottle moved since the last check.
    engine::Routine CheckMoving();
    /// Scene data the break relies on; one error line naming what is missing.
    void CheckData();
    void BreakIntoEffect(engine::Vec3 point);
    void BreakIntoPieces(engine::Vec3 point);
    /// Pushes and breaks what overlaps the blast sphere, depth first.
    void Blast(engine::Vec3 point);
    /// The bottle's own colliders stop taking part.
    void DisableOwnColliders();

    engine::WeakRef<engine::MeshRenderer> renderer_;
    bool broken_ = false;
};

}  // namespace game
