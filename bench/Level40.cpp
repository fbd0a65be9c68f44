#include "bench/Level40.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/level/LevelInfo.h"
#include "game/world/BottleExplosion.h"

namespace bench {

namespace {

using engine::Quat;
using engine::Vec3;

constexpr const char* kTemplates[] = {"BottleBeer", "BottleSoda", "BottleWine", "BottleFlask"};

/// Forty bottles on five shelves of the first level, resting on a static board each.
void FillLevel40(engine::World& world, Level40Bottles kind) {
    engine::GameObject* level = world.Find("Levels/Level1");
    engine::Transform* bottles = level->Xform().Find("Bottles");
    level->GetComponent<game::LevelInfo>()->BulletsInLevel = 60;
    for (int shelf = 0; shelf < 5; ++shelf) {
        const float y = 0.6f + 0.45f * static_cast<float>(shelf);
        engine::GameObject& board = world.CreateObject("Board", &level->Xform());
        board.Xform().SetLocalPosition({0, y - 0.01f, -0.5f});
        board.AddComponent<engine::BoxCollider>().SetSize({3.4f, 0.02f, 0.4f});
        for (int i = 0; i < 8; ++i) {
            const Vec3 local(-1.4f + 0.4f * static_cast<float>(i), y, -0.5f);
            if (kind == Level40Bottles::Templates) {
                world.Instantiate(kTemplates[(shelf + i) % 4], level->Xform().TransformPoint(local),
                                  Quat(1, 0, 0, 0), bottles);
                continue;
            }
            engine::GameObject& bottle = world.CreateObject("B", bottles);
            bottle.SetTag("Bottle");
            bottle.Xform().SetLocalPosition(local);
            bottle.AddComponent<game::BottleExplosion>();
            auto& box = bottle.AddComponent<engine::BoxCollider>();
            box.SetSize({0.08f, 0.28f, 0.08f});
            box.SetCenter({0, 0.14f, 0});
            bottle.AddComponent<engine::RigidBody>().SetMass(0.4f);
        }
    }
}

}  // namespace

bool EnterLevel40(game::test::GameWorld& game, Level40Bottles bottles, const char** error) {
    game.Prefs().SetInt("preferancesSet", 1);
    game.Prefs().SetInt("player0", 1);
    game.Prefs().SetInt("isTutorialFinish", 1);
    game.Prefs().SetInt("startShooting", 1);
    if (!game.World().Scenes().LoadSceneNow("Game")) {
        *error = "the Game scene did not load";
        return false;
    }
    FillLevel40(game.World(), bottles);
    game.Frames(1);
    game.World().SendMessage(*game.World().Find("UI/Menu/PlayButton"), "Click");
    game.Seconds(3.0);  // loaded, and the bottles settled on their boards
    return true;
}

}  // namespace bench
