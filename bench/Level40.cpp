#include "bench/Level40.h"

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "game/level/LevelInfo.h"

namespace bench {

namespace {

using engine::Quat;
using engine::Vec3;

constexpr const char* kTemplates[] = {"BottleBeer", "BottleSoda", "BottleWine", "BottleFlask"};

/// Forty bottle templates on five bare boards of the first level.
void FillBoards(engine::World& world, engine::GameObject& level) {
    engine::Transform* bottles = level.Xform().Find("Bottles");
    level.GetComponent<game::LevelInfo>()->BulletsInLevel = 60;
    for (int shelf = 0; shelf < 5; ++shelf) {
        const float y = 0.6f + 0.45f * static_cast<float>(shelf);
        engine::GameObject& board = world.CreateObject("Board", &level.Xform());
        // The board is 0.02 thick and centred 0.01 below y, so its top face lies exactly at y,
        // where the bottles are placed.
        board.Xform().SetLocalPosition({0, y - 0.01f, -0.5f});
        board.AddComponent<engine::BoxCollider>().SetSize({3.4f, 0.02f, 0.4f});
        for (int i = 0; i < 8; ++i) {
            const Vec3 local(-1.4f + 0.4f * static_cast<float>(i), y, -0.5f);
            // Adding the shelf number shifts the pattern by one per board: shelf 1 starts with
            // BottleSoda. Each board gets two of each template, ten of each in all.
            world.Instantiate(kTemplates[(shelf + i) % 4], level.Xform().TransformPoint(local),
                              Quat(1, 0, 0, 0), bottles);
        }
    }
}

/// The first level's set, furniture and bottles swapped for Bench40's; the level object, its
/// player position (the rig already stands on it) and its controller's choice stay.
bool SwapInBench40(engine::World& world, engine::GameObject& level) {
    engine::GameObject* bench = world.Instantiate("Bench40", level.Xform().Position(),
                                                  level.Xform().Rotation(), &level.Xform());
    if (!bench) {
        return false;
    }
    // This copy includes the new bench object, already parented here, so the loop skips it by
    // address.
    const std::vector<engine::Transform*> old(level.Xform().Children());
    for (engine::Transform* child : old) {
        if (&child->Owner() != bench) {
            child->Owner().SetActive(false);
            world.Destroy(child->Owner());
        }
    }
    // Looked up while it is still a child of bench; the pointer is used again after the move.
    engine::Transform* bottles = bench->Xform().Find("Bottles");
    if (!bottles) {
        return false;
    }
    // Copied because SetParent takes children out of the list being walked.
    const std::vector<engine::Transform*> content(bench->Xform().Children());
    for (engine::Transform* child : content) {
        if (child->Owner().Name() != "PlayerPosition") {
            child->SetParent(&level.Xform());
        }
    }
    auto* info = level.GetComponent<game::LevelInfo>();
    info->BulletsInLevel = bench->GetComponent<game::LevelInfo>()->BulletsInLevel;
    // Points the level at the bottles just moved in. This and the bullet count must be settled
    // before bench is destroyed, since the count is read from its LevelInfo.
    info->breakableObjectsParent.Reset(&bottles->Owner());
    bench->SetActive(false);
    world.Destroy(*bench);
    return true;
}

}  // namespace

engine::Status EnterLevel40(game::test::GameWorld& game, Level40Bottles bottles) {
    game.Prefs().SetInt("preferancesSet", 1);
    game.Prefs().SetInt("player0", 1);
    game.Prefs().SetInt("isTutorialFinish", 1);
    game.Prefs().SetInt("startShooting", 1);
    if (!game.World().Scenes().LoadSceneNow("Game")) {
        return engine::Error{"the Game scene did not load"};
    }
    engine::GameObject* level = game.World().Find("Levels/Level1");
    if (!level) {
        return engine::Error{"the Game scene has no Levels/Level1"};
    }
    if (bottles == Level40Bottles::Shipped) {
        if (!SwapInBench40(game.World(), *level)) {
            return engine::Error{"the Bench40 level did not load"};
        }
    } else {
        FillBoards(game.World(), *level);
    }
    game.Frames(1);
    game.World().SendMessage(*game.World().Find("UI/Menu/PlayButton"), engine::Button::kClick);
    game.Seconds(3.0);  // loaded, and the bottles settled on their boards
    return {};
}

}  // namespace bench
