// A camera that clears to the sky paints the set's sky behind everything: overhead the
// ambient light's sky colour, paler toward the horizon, the ground colour below it.

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/AmbientLight.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/DesktopRuntime.h"
#include "tests/support/OffscreenVideo.h"
#include "tests/support/RenderTestWorld.h"

namespace engine {
namespace {

TEST(SkyTest, TheSkyIsAGradientFromTheSetsLights) {
    test::UseOffscreenVideo();
    DesktopDesc desc;
    desc.window.title = "Sky test";
    desc.window.hidden = true;
    desc.window.vsync = false;
    desc.assetsDir = SHATTER_ASSETS_DIR;
    std::unique_ptr<DesktopRuntime> desktop =
        test::OpenOrFail([&] { return DesktopRuntime::Open(desc); });
    ASSERT_NE(desktop, nullptr);
    test::RenderTestWorld scene;
    World& world = *scene.world;
    desktop->AttachWindow(world);
    desktop->AttachRenderer(world);
    desktop->Render()->SetPresenter({});  // frames stay in the back buffer to be read
    GameObject& light = world.CreateObject("Ambient");
    light.SetActive(false);
    AmbientLight& ambient = light.AddComponent<AmbientLight>();
    ambient.skyColor = Color(0.3f, 0.55f, 0.95f, 1.0f);
    ambient.groundColor = Color(0.5f, 0.35f, 0.2f, 1.0f);
    ambient.intensity = 1.5f;
    light.SetActive(true);
    // Looking a little up, so the horizon sits low in the picture.
    Camera& eye = scene.AddCamera("Eye", Vec3(0.0f), 0, "sky");
    eye.Owner().Xform().SetLocalRotation(QuatFromEulerDegrees(Vec3(20.0f, 0.0f, 0.0f)));

    test::WithDriverAllocations([&] { scene.loop->RunFrame(); });  // shaders built on first use
    Image image;
    ASSERT_TRUE(desktop->Renderer().ReadPixels(image));
    const uint8_t* overhead = image.At(640, 0);
    const uint8_t* horizon = image.At(640, 360 + 250);  // 20° below the centre, near it
    const uint8_t* ground = image.At(640, 719);
    EXPECT_GT(overhead[2], overhead[0] + 40) << "blue overhead";
    EXPECT_GT(horizon[0] + horizon[1] + horizon[2], overhead[0] + overhead[1] + overhead[2] + 30)
        << "brighter toward the horizon";
    EXPECT_GT(ground[0], ground[2] + 20) << "the ground colour below the horizon";
}

}  // namespace
}  // namespace engine
