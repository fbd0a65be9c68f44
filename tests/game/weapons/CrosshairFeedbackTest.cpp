// The crosshair follows the shot's aim ray: its colour while the ray rests on a standing
// bottle, its hit marker when a bottle breaks, and a size that leaves the bottle in sight.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/weapons/CrosshairFeedback.h"
#include "game/world/BottleExplosion.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

struct AimWorld {
    AimWorld() {
        w.AddPlayControllerAndSounds();
        w.Floor({0, 0, 0});
        bottle = w.Spawn("BottleWine", {0, 0, 0}).GetComponent<BottleExplosion>();
        engine::GameObject& view = w.World().CreateObject("PlayerCamera");
        view.SetTag("MainCamera");
        view.Xform().SetPosition({0.0f, 0.15f, 3.0f});
        view.AddComponent<engine::Camera>();
        camera = &view.Xform();
        engine::GameObject& cross = w.World().CreateObject("Crosshair");
        cross.AddComponent<engine::UiRect>().size = engine::Vec2(46.0f);
        cross.AddComponent<engine::UiImage>();
        engine::GameObject& marker = w.World().CreateObject("HitMarker", &cross.Xform());
        feedback = &cross.AddComponent<CrosshairFeedback>();
        feedback->hitMarker.Reset(&marker.AddComponent<engine::UiImage>());
        w.Frames(2);
    }
    engine::Color Colour() { return feedback->GetComponent<engine::UiImage>()->Color(); }
    GameWorld w;
    BottleExplosion* bottle = nullptr;
    engine::Transform* camera = nullptr;
    CrosshairFeedback* feedback = nullptr;
};

TEST(CrosshairFeedback, TheColourFollowsTheAimRayOnAndOffABottle) {
    AimWorld a;
    EXPECT_TRUE(a.feedback->OnBottle());
    EXPECT_EQ(a.Colour(), a.feedback->onBottleColor);
    // A 30 degree turn at 3 units takes the ray about 3 * sin(30) = 1.5 units past the bottle's
    // axis.
    a.camera->SetEulerAngles({0.0f, 30.0f, 0.0f});  // the ray passes beside it
    a.w.Frames(1);
    EXPECT_FALSE(a.feedback->OnBottle());
    EXPECT_EQ(a.Colour(), a.feedback->color);
    a.camera->SetEulerAngles({0.0f, 0.0f, 0.0f});
    a.w.Frames(1);
    EXPECT_TRUE(a.feedback->OnBottle());
    // The camera still faces the bottle here, so only the break can change the answer.
    a.bottle->Explosion();
    a.w.Frames(1);
    EXPECT_FALSE(a.feedback->OnBottle()) << "a broken bottle is no target";
}

TEST(CrosshairFeedback, ABreakShowsTheHitMarkerForAMomentAndAPauseHoldsIt) {
    AimWorld a;
    engine::GameObject& marker = a.feedback->hitMarker.Get()->Owner();
    // The setup never switches the marker off itself, so the component has to hide it in the first
    // frames.
    EXPECT_FALSE(marker.ActiveSelf());
    a.bottle->Explosion();
    a.w.Frames(1);
    EXPECT_TRUE(marker.ActiveSelf());
    a.w.World().Time().SetTimeScale(0.0f);
    a.w.Seconds(2.0);
    EXPECT_TRUE(marker.ActiveSelf()) << "game time holds";
    a.w.World().Time().SetTimeScale(1.0f);
    a.w.Seconds(a.feedback->markerSeconds + 0.05);
    EXPECT_FALSE(marker.ActiveSelf());
}

TEST(CrosshairFeedback, TheCrosshairCoversAtMostAQuarterOfABottleDrawnSixtyPixelsTall) {
    // The drawn (opaque) pixels of the crosshair sprite at its HUD size (46 reference px of
    // 1080) in a 720 px tall window, against the narrowest bottle's outline box at 60 px tall.
    engine::Image image(1024, 1024);
    const engine::SpriteAtlas atlas(image.Width(), image.Height());
    atlas.Paint(image);
    const engine::SpriteAtlas::Sprite* cross = atlas.Find("crosshair");
    ASSERT_NE(cross, nullptr);
    int drawn = 0;
    const int x0 = static_cast<int>(cross->uv.x * 1024), y0 = static_cast<int>(cross->uv.y * 1024);
    for (int y = 0; y < static_cast<int>(cross->pixelSize.y); ++y) {
        for (int x = 0; x < static_cast<int>(cross->pixelSize.x); ++x) {
            drawn += image.At(x0 + x, y0 + y)[3] > 64 ? 1 : 0;
        }
    }
    const float windowPx = 46.0f * 720.0f / 1080.0f / cross->pixelSize.x;
    const float crossArea = static_cast<float>(drawn) * windowPx * windowPx;


    GameWorld w;
    w.AddPlayControllerAndSounds();
    float narrowest = 1.0f;
    for (const char* name : {"BottleWine", "BottleBeer", "BottleSoda", "BottleFlask",
                             "BottleExplosive", "BottleAmmo"}) {
        auto* r = w.Spawn(name, {0, 0, 0}).GetComponent<engine::MeshRenderer>();
        const engine::Mesh* mesh = r->SharedMesh().get();
        const engine::Vec3 extent = mesh->BoundsMax() - mesh->BoundsMin();
        narrowest = std::min(narrowest, extent.x / extent.y);
    }
    const float bottleArea = 60.0f * 60.0f * narrowest;
    EXPECT_LE(crossArea, 0.25f * bottleArea)
        << crossArea << " px of the crosshair over a bottle of " << bottleArea << " px";
}

}  // namespace
}  // namespace game::test
