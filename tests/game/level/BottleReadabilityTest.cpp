// Every bottle of every level, seen from the player's start through the game's own camera on a
// 1280x720 screen, stands tall enough to aim at, the crosshair leaves most of it in sight, and
// the shards it bursts into are big enough to see where it stood.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/world/HitEffects.h"
#include "tests/support/GameWorld.h"
#include "tests/support/ScreenBounds.h"

namespace game::test {
namespace {

constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;
constexpr float kMinBottlePixels = 60.0f;
constexpr float kMinShardPixels = 6.0f;
constexpr float kUiReferenceHeight = 1080.0f;
constexpr float kCrosshairReferenceSize = 46.0f;  // the HUD crosshair's rect

/// A bottle's upright extent in its own space before its scale: widest across and height.
engine::Vec2 BottleExtent(const engine::GameObject& bottle) {
    const auto [low, high] = BottleBounds(bottle);
    return {high.x - low.x, high.y - low.y};
}

/// The direct child of that name, active or not.
const engine::GameObject* Child(const engine::Transform& parent, std::string_view name) {
    for (const engine::Transform* child : parent.Children()) {
        if (child->Owner().Name() == name) {
            return &child->Owner();
        }
    }
    return nullptr;
}

/// Screen pixels covered by the crosshair sprite, drawn at its HUD size on a 720-row screen.
float CrosshairPixels() {
    engine::Image atlas(engine::SpriteAtlas::kWidth, engine::SpriteAtlas::kHeight);
    const engine::SpriteAtlas sprites(atlas.Width(), atlas.Height());
    sprites.Paint(atlas);
    const engine::SpriteAtlas::Sprite* crosshair = sprites.Find("crosshair");
    const int x0 = int(crosshair->uv.x * atlas.Width()), y0 = int(crosshair->uv.y * atlas.Height());
    float covered = 0.0f;
    for (int y = y0; y < y0 + int(crosshair->pixelSize.y); ++y) {
        for (int x = x0; x < x0 + int(crosshair->pixelSize.x); ++x) {
            covered += atlas.At(x, y)[3] / 255.0f;
        }
    }
    const float toScreen =
        kCrosshairReferenceSize * kScreenHeight / kUiReferenceHeight / crosshair->pixelSize.x;
    return covered * toScreen * toScreen;
}

TEST(BottleReadabilityTest, EveryBottleReadsFromThePlayersStart) {
    GameWorld game;
    ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
    game.Frames(1);
    const engine::Camera* camera = engine::Camera::Main(game.World());
    ASSERT_NE(camera, nullptr);
    const engine::Mat4 projection = camera->ProjectionMatrix(kScreenWidth / kScreenHeight);
    const float crosshair = CrosshairPixels();
    ASSERT_GT(crosshair, 0.0f);
    const HitEffects* effects = HitEffects::instance.Get();
    ASSERT_NE(effects, nullptr);

    int bottles = 0;
    for (const char* list : {"Levels", "BonusLevels"}) {
        const engine::GameObject* levels = game.World().Find(list);
        ASSERT_NE(levels, nullptr) << list;
        for (const engine::Transform* entry : levels->Xform().Children()) {
            const std::string level = std::string(list) + "/" + entry->Owner().Name();
            const engine::GameObject* start = Child(*entry, "PlayerPosition");
            const engine::GameObject* group = Child(*entry, "Bottles");
            ASSERT_NE(start, nullptr) << level;
            ASSERT_NE(group, nullptr) << level;
            const engine::Vec3 eye = start->Xform().Position();
            for (const engine::Transform* child : group->Xform().Children()) {
                const engine::GameObject& bottle = child->Owner();
                const engine::Vec2 extent = BottleExtent(bottle);
                const engine::Vec3 scale = child->LossyScale();
                const engine::Vec3 foot = child->Position();
                const engine::Vec3 top = foot + engine::Vec3(0.0f, extent.y * scale.y, 0.0f);
                // The camera turned onto the bottle's middle, as a player aims at it.
                const engine::Mat4 view =
                    glm::lookAt(eye, 0.5f * (foot + top), engine::Vec3(0.0f, 1.0f, 0.0f));
                const auto screenY = [&](engine::Vec3 p) {
                    const engine::Vec4 clip = projection * view * engine::Vec4(p, 1.0f);
                    return clip.y / clip.w * kScreenHeight / 2.0f;
                };
                const float tall = screenY(top) - screenY(foot);
                const float wide = tall * extent.x * scale.x / (extent.y * scale.y);
                EXPECT_GE(tall, kMinBottlePixels) << level << "/" << bottle.Name();
                EXPECT_LE(crosshair, 0.25f * tall * wide) << level << "/" << bottle.Name();
                EXPECT_GE(effects->NarrowestShardShare() * tall, kMinShardPixels)
                    << level << "/" << bottle.Name();
                ++bottles;
            }
        }
    }
    EXPECT_GT(bottles, 0);
}

}  // namespace
}  // namespace game::test
