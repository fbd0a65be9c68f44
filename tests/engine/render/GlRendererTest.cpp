// The GL renderer drawing for real (Mesa's software GL, no display needed): the demo scene
// comes out drawn, with its bottles where the camera sees them and UI quads on top; the
// screenshot file holds what was drawn; particles glow where they are; glass nearer than
// the opaque world still blends over it, and the sky fills only what nothing covers; the
// shaders also build as GLES 3.0; a shader that does not compile is reported with its file
// and the driver's log, and stops the start only when it is the UI's.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "engine/anim/AnimSetup.h"
#include "engine/audio/AudioSetup.h"
#include "engine/core/LogCapture.h"
#include "engine/fx/FxSetup.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/DesktopRuntime.h"
#include "tests/support/OffscreenVideo.h"
#include "tests/support/RenderTestWorld.h"

namespace engine {
namespace {

DesktopDesc HiddenDesktop() {
    DesktopDesc desc;
    desc.window.title = "Renderer test";
    desc.window.hidden = true;
    desc.window.vsync = false;
    desc.assetsDir = SHATTER_ASSETS_DIR;
    return desc;
}

/// Mean absolute difference of the RGB channels of two images inside a rectangle.
double Difference(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
    double sum = 0.0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c]));
            }
        }
    }
    return sum / (3.0 * (x1 - x0) * (y1 - y0));
}

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override { test::UseOffscreenVideo(); }

    /// A hidden window drawing the world, its frames left in the back buffer to be read.
    void DrawInHiddenWindow(World& world) {
        desktop = test::OpenOrFail([&] { return DesktopRuntime::Open(HiddenDesktop()); });
        ASSERT_NE(desktop, nullptr);
        desktop->AttachWindow(world);
        desktop->AttachRenderer(world);
        desktop->Render()->SetPresenter({});
    }

    std::unique_ptr<DesktopRuntime> desktop;
};

TEST_F(GlRendererTest, TheDemoSceneIsDrawnWithItsBottlesAndTheUiOnTop) {
    const std::filesystem::path shot = std::filesystem::temp_directory_path() /
                                       ("shatter-demo-" + std::to_string(::getpid()) + ".png");
    DesktopDesc desc = HiddenDesktop();
    desc.screenshotPath = shot.string();
    desc.screenshotFrame = 2;
    std::unique_ptr<DesktopRuntime> desktop =
        test::OpenOrFail([&] { return DesktopRuntime::Open(desc); });
    ASSERT_NE(desktop, nullptr);

    // Everything the demo runs on: its UI, the gun's animator and sounds, the muzzle flash.
    test::RenderTestWorld scene;
    RegisterUiComponents(scene.types);
    RegisterAnimComponents(scene.types);
    RegisterAudioComponents(scene.types);
    RegisterFxComponents(scene.types);
    World& world = *scene.world;
    desktop->AttachWindow(world);
    world.AddSystem(std::make_unique<UiSystem>(world)).EnableDrawing();
    AudioDesc audio;
    audio.output = AudioDesc::Output::Null;
    InstallAudio(world, audio);
    InstallAnimation(world);
    InstallFx(world);
    desktop->AttachRenderer(world);
    desktop->Render()->SetPresenter({});  // frames stay in the back buffer to be read
    {
        LogCapture log;
        ASSERT_TRUE(world.Scenes().LoadSceneNow("Demo"));
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error).front();
    }

    test::WithDriverAllocations([&] { scene.loop->RunFrame(); });  // shaders built on first use
    scene.loop->RunFrame();
    ASSERT_EQ(desktop->ScreenshotResult(), std::optional<bool>(true));
    Image withBottles;
    ASSERT_TRUE(desktop->Renderer().ReadPixels(withBottles));
    ASSERT_EQ(withBottles.Width(), 1280);
    ASSERT_EQ(withBottles.Height(), 720);

    // The file holds the frame, top row first.
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded = stbi_load(shot.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_TRUE(std::equal(decoded, decoded + size_t(w) * h * 4, withBottles.Pixels().begin()));
    stbi_image_free(decoded);
    std::filesystem::remove(shot);

    // A picture, not a cleared screen.
    std::set<uint32_t> colours;
    for (int y = 0; y < 720; y += 4) {
        for (int x = 0; x < 1280; x += 4) {
            const uint8_t* p = withBottles.At(x, y);
            colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    }
    EXPECT_GT(colours.size(), 500u);

    // The reset button in its place, in its colour (left of its label).
    const UiBox& button = world.Find("HUD/ResetButton")->GetComponent<UiRect>()->ScreenBox();
    ASSERT_GT(button.Size().x, 100.0f);
    const uint8_t* orange = withBottles.At(int(button.min.x) + 16, int(button.Center().y));
    EXPECT_NEAR(orange[0], 255, 3);
    EXPECT_NEAR(orange[1], 176, 3);
    EXPECT_NEAR(orange[2], 32, 3);

    // The bottles are drawn where the camera sees them: hiding them changes that region,
    // and not the floor in the lower left corner.
    const RenderFrame::View& view = desktop->Render()->LastFrame().views.at(0);
    Vec2 lo(1e9f), hi(-1e9f);
    for (const Transform* bottle : world.Find("Shelf/Bottles")->Xform().Children()) {
        const Vec4 clip = view.viewProjection * Vec4(bottle->Position() + Vec3(0, 0.1f, 0), 1.0f);
        const Vec2 px((clip.x / clip.w * 0.5f + 0.5f) * 1280,
                      (0.5f - clip.y / clip.w * 0.5f) * 720);
        lo = glm::min(lo, px);
        hi = glm::max(hi, px);
    }
    ASSERT_GT(hi.x - lo.x, 400.0f);
    world.Find("Shelf/Bottles")->SetActive(false);
    scene.loop->RunFrame();
    Image withoutBottles;
    ASSERT_TRUE(desktop->Renderer().ReadPixels(withoutBottles));
    EXPECT_GT(Difference(withBottles, withoutBottles, int(lo.x), int(lo.y), int(hi.x), int(hi.y)),
              4.0);
    EXPECT_LT(Difference(withBottles, withoutBottles, 0, 680, 60, 720), 1.0);
}

TEST_F(GlRendererTest, ParticlesGlowWhereTheyAre) {
    test::RenderTestWorld scene;
    RegisterFxComponents(scene.types);
    World& world = *scene.world;
    InstallFx(world);
    ASSERT_NO_FATAL_FAILURE(DrawInHiddenWindow(world));
    scene.AddCamera("Eye", Vec3(0, 0, 5));
    scene.AddRenderer("Wall", Vec3(0, 0, -2), "box", Color(0.1f, 0.1f, 0.1f, 1))
        .Xform()
        .SetLocalScale(Vec3(20, 20, 1));
    GameObject& sparks = world.CreateObject("Sparks");
    sparks.SetActive(false);
    sparks.Xform().SetLocalPosition(Vec3(-1, 0, 0));
    ParticleSystem& system = sparks.AddComponent<ParticleSystem>();
    system.playOnEnable = false;
    system.speed = Vec2(0.0f);
    system.size = Vec2(0.6f);
    system.lifetime = Vec2(100.0f);
    system.blend = "additive";
    sparks.SetActive(true);
    system.Emit(3);

    test::WithDriverAllocations([&] { scene.loop->RunFrame(); });  // shaders built on first use
    Image image;
    ASSERT_TRUE(desktop->Renderer().ReadPixels(image));
    // The sparks at x = -1 m show 1 m left of the centre; the right side keeps the wall.
    const int sparkX =
        640 - int(std::round(1.0f / (5.0f * std::tan(glm::radians(30.0f))) * 360.0f));
    const uint8_t* glow = image.At(sparkX, 360);
    const uint8_t* wall = image.At(1280 - sparkX, 360);
    EXPECT_GT(int(glow[0]), int(wall[0]) + 100);
    EXPECT_GT(int(glow[2]), int(wall[2]) + 100);
}

TEST_F(GlRendererTest, GlassBlendsOverTheOpaqueWorldAndTheSkyFillsOnlyTheRest) {
    test::RenderTestWorld scene;
    World& world = *scene.world;
    ASSERT_NO_FATAL_FAILURE(DrawInHiddenWindow(world));
    scene.AddCamera("Eye", Vec3(0, 0, 5), 0, "sky");
    // A red box left of the centre, and a green pane nearer than it across the centre, half
    // over the box, half over the sky. Opaque draws go nearest first, glass after them all.
    scene.AddRenderer("Box", Vec3(-1.2f, 0, 0), "box", Color(0.8f, 0.1f, 0.1f, 1))
        .Xform()
        .SetLocalScale(Vec3(2.4f, 1, 1));
    scene.AddRenderer("Pane", Vec3(0, 0, 2), "box", Color(0.1f, 0.9f, 0.1f, 0.5f))
        .Xform()
        .SetLocalScale(Vec3(1.0f, 1, 0.05f));
    test::WithDriverAllocations([&] { scene.loop->RunFrame(); });  // shaders built on first use
    Image glass;
    ASSERT_TRUE(desktop->Renderer().ReadPixels(glass));
    world.Find("Pane")->SetActive(false);
    scene.loop->RunFrame();
    Image bare;
    ASSERT_TRUE(desktop->Renderer().ReadPixels(bare));

    auto distance = [](const uint8_t* a, const uint8_t* b) {
        return std::abs(int(a[0]) - int(b[0])) + std::abs(int(a[1]) - int(b[1])) +
               std::abs(int(a[2]) - int(b[2]));
    };
    const uint8_t* box = bare.At(600, 360);
    const uint8_t* sky = bare.At(700, 360);
    EXPECT_GT(int(box[0]), int(box[1]) + 40) << "the bare box is red";
    EXPECT_GT(distance(box, sky), 100) << "the sky beside the box, not the clear colour";
    // The pane shows over the box (drawn before it, the box would have covered it), and the
    // box through the pane.
    const uint8_t* paneOverBox = glass.At(600, 360);
    const uint8_t* paneOverSky = glass.At(700, 360);
    EXPECT_GT(int(paneOverBox[1]), int(box[1]) + 25) << "the pane's green over the box";
    EXPECT_GT(distance(paneOverBox, paneOverSky), 60) << "the box seen through the pane";
}

TEST_F(GlRendererTest, TheShadersAlsoBuildAsGles3) {
    WindowDesc desc;
    desc.title = "GLES renderer test";
    desc.hidden = true;
    desc.gles = true;
    std::unique_ptr<Window> window = test::OpenOrFail([&] { return Window::Open(desc); });
    ASSERT_NE(window, nullptr);
    GlRendererDesc rendererDesc;
    rendererDesc.shaderDir = std::filesystem::path(SHATTER_ASSETS_DIR) / "shaders";
    std::unique_ptr<GlRenderer> renderer =
        test::OpenOrFail([&] { return GlRenderer::Create(rendererDesc); });
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->IsEs());
}

// The UI's shaders are built at the start, the others by the first frame that draws 3D.
TEST_F(GlRendererTest, AShaderThatDoesNotCompileIsReportedWithItsFileAndTheDriversLog) {
    const std::filesystem::path assets = std::filesystem::temp_directory_path() /
                                         ("shatter-badshader-" + std::to_string(::getpid()));
    for (const char* broken : {"ui.frag", "lit.frag"}) {
        SCOPED_TRACE(broken);
        std::filesystem::remove_all(assets);
        std::filesystem::create_directories(assets / "shaders");
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(SHATTER_ASSETS_DIR) / "shaders")) {
            std::filesystem::copy(entry.path(), assets / "shaders" / entry.path().filename());
        }
        std::ofstream(assets / "shaders" / broken, std::ios::app) << "\nthis is not glsl;\n";
        const std::string message = std::string(broken) + ": shader does not compile";

        DesktopDesc desc = HiddenDesktop();
        desc.assetsDir = assets;
        LogCapture log;
        Result<std::unique_ptr<DesktopRuntime>> opened =
            test::WithDriverAllocations([&] { return DesktopRuntime::Open(desc); });
        if (std::string(broken) == "ui.frag") {
            // Nothing could be shown: the start stops.
            ASSERT_FALSE(opened.Ok());
            const std::string& error = opened.Error();
            EXPECT_NE(error.find(message), std::string::npos) << error;
            EXPECT_NE(error.find("error"), std::string::npos) << "the driver's log: " << error;
        } else {
            // The game runs on; the lit surfaces are left out, and said so once.
            ASSERT_TRUE(opened.Ok()) << opened.Error();
            const std::unique_ptr<DesktopRuntime>& runtime = *opened;
            test::RenderTestWorld scene;
            runtime->AttachWindow(*scene.world);
            runtime->AttachRenderer(*scene.world);
            runtime->Render()->SetPresenter({});
            scene.AddCamera("Eye", Vec3(0, 0, 5), 0, "sky");
            scene.AddRenderer("Box", Vec3(0, 0, 0), "box", Color(0.8f, 0.1f, 0.1f, 1));
            test::WithDriverAllocations([&] { scene.loop->RunFrame(); });
            scene.loop->RunFrame();
            Image image;
            ASSERT_TRUE(runtime->Renderer().ReadPixels(image));
            const uint8_t* centre = image.At(640, 360);
            EXPECT_LT(int(centre[0]), int(centre[2]) + 20) << "the sky where the box would be";
        }
        EXPECT_EQ(log.Count(message), 1);
        EXPECT_NE(log.Texts(LogLevel::Error).front().find("error"), std::string::npos);
    }
    std::filesystem::remove_all(assets);
}

}  // namespace
}  // namespace engine
