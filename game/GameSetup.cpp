#include "game/GameSetup.h"

#include "engine/anim/AnimSetup.h"
#include "engine/audio/AudioSetup.h"
#include "engine/fx/FxSetup.h"
#include "engine/input/InputComponents.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "platform/haptics/Haptics.h"

namespace game {

void RegisterAllComponents(engine::TypeRegistry& types) {
    engine::RegisterRenderComponents(types);
    engine::RegisterUiComponents(types);
    engine::RegisterInputComponents(types);
    engine::RegisterPhysicsComponents(types);
    engine::RegisterAudioComponents(types);
    engine::RegisterAnimComponents(types);
    engine::RegisterFxComponents(types);
    RegisterGameComponents(types);
}

engine::InputSystem& InstallGameSystems(engine::World& world, const GameSystemsDesc& desc) {
    auto& input = world.AddSystem(std::make_unique<engine::InputSystem>(world));
    platform::InstallHaptics(world, {.useDevice = !desc.headless});
    // What the aim ignores (bullets and casings in flight, glass shards) does not collide among
    // itself: a level's worth of shards would otherwise cost the physics step dearly.
    engine::AddPhysics(world).SetLayersCollide(engine::PhysicsWorld::kIgnoreRaycastLayer,
                                               engine::PhysicsWorld::kIgnoreRaycastLayer, false);
    // The UI lays out and builds its draw list in the render phase, before the renderer draws.
    world.AddSystem(std::make_unique<engine::UiSystem>(world));
    engine::AudioDesc audio;
    audio.output =
        desc.headless ? engine::AudioDesc::Output::Null : engine::AudioDesc::Output::Auto;
    engine::InstallAudio(world, audio);
    engine::InstallAnimation(world);
    engine::InstallFx(world);
    // What every shot and break makes (bullets, casings, impacts, coins and their sparkle,
    // the shatter effects) is kept for reuse when it goes, instead of being built afresh.
    constexpr size_t kWaitingCopies = 24;
    for (const char* name : {"PlayerBullet", "BulletCasing", "BulletImpact", "Coin", "CoinSparkle",
                             "GlassShatter", "GlassBurst"}) {
        world.Pools().Enable(name, kWaitingCopies);
    }
    return input;
}

}  // namespace game
