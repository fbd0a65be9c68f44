// What a frame draws, without a GPU: live objects gathered with their world matrices,
// opaque items batched by mesh and material and drawn nearest first, glass ordered back to
// front with neighbours merged, culling by view and layer, the camera of highest depth taking over
// the view, and the brightest point lights kept.

#include <gtest/gtest.h>

#include "engine/render/NullRenderer.h"
#include "engine/render/PointLight.h"
#include "engine/render/RenderGather.h"
#include "engine/render/RenderQueue.h"
#include "tests/support/RenderTestWorld.h"

namespace engine {
namespace {

const Color kRed(0.8f, 0.1f, 0.1f, 1.0f);
const Color kBlue(0.1f, 0.1f, 0.8f, 1.0f);
const Color kGreenGlass(0.1f, 0.6f, 0.2f, 0.4f);
const Color kBrownGlass(0.5f, 0.2f, 0.05f, 0.4f);

class RenderPlanTest : public ::testing::Test {
protected:
    RenderFrame& Gather() {
        gather.Collect(*scene.world, frame);
        return frame;
    }

    test::RenderTestWorld scene;
    RenderGather gather;
    RenderFrame frame;
    RenderQueue queue;
};

TEST_F(RenderPlanTest, OpaqueItemsBatchByMeshAndMaterial) {
    scene.AddCamera("Eye", Vec3(0, 0, 10));
    for (int i = 0; i < 8; ++i) {
        scene.AddRenderer("RedBox", Vec3(i - 4.0f, 0, 0), "box", kRed);
    }
    for (int i = 0; i < 4; ++i) {
        scene.AddRenderer("BlueBox", Vec3(i - 2.0f, 1, 0), "box", kBlue);
    }
    for (int i = 0; i < 3; ++i) {
        scene.AddRenderer("RedCylinder", Vec3(i - 1.0f, -1, 0), "cylinder", kRed);
    }
    Gather();
    queue.BuildView(frame, frame.views.at(0));
    ASSERT_EQ(queue.Opaque().size(), 3u);
    EXPECT_TRUE(queue.Transparent().empty());
    uint32_t instances = 0;
    for (const RenderQueue::Batch& b : queue.Opaque()) {
        EXPECT_EQ(b.firstInstance, instances);
        instances += b.instanceCount;
    }
    EXPECT_EQ(instances, 15u);

    NullRenderer renderer;
    renderer.Render(frame);
    EXPECT_EQ(renderer.Stats().drawCalls, 3);
    EXPECT_EQ(renderer.Stats().instances, 15);
}

TEST_F(RenderPlanTest, OpaqueBatchesGoNearestFirstAndGlassStillBackToFront) {
    scene.AddCamera("Eye", Vec3(0, 0, 10));
    // Made far to near: the red batch has the nearest box, so it goes first with its own
    // instances nearest first, then the blue one; glass nearer than every box still comes
    // back to front in its own list.
    scene.AddRenderer("FarRed", Vec3(0, 0, -5), "box", kRed);
    scene.AddRenderer("MidBlue", Vec3(1, 0, 0), "box", kBlue);
    scene.AddRenderer("NearRed", Vec3(-1, 0, 3), "box", kRed);
    scene.AddRenderer("FarGlass", Vec3(2, 0, -4), "bottle_wine", kGreenGlass);
    scene.AddRenderer("NearGlass", Vec3(-2, 0, 6), "bottle_wine", kBrownGlass);
    Gather();
    queue.BuildView(frame, frame.views.at(0));
    auto drawnZ = [&](const std::vector<RenderQueue::Batch>& batches) {
        std::vector<float> z;
        for (const RenderQueue::Batch& b : batches) {
            for (uint32_t i = 0; i < b.instanceCount; ++i) {
                z.push_back(queue.Instances()[b.firstInstance + i][3].z);
            }
        }
        return z;
    };
    ASSERT_EQ(queue.Opaque().size(), 2u);
    EXPECT_EQ(queue.Opaque()[0].instanceCount, 2u);
    EXPECT_EQ(drawnZ(queue.Opaque()), (std::vector<float>{3, -5, 0}));
    EXPECT_EQ(drawnZ(queue.Transparent()), (std::vector<float>{-4, 6}));
}

TEST_F(RenderPlanTest, GlassIsDrawnBackToFrontAndNeighboursMerge) {
    scene.AddCamera("Eye", Vec3(0, 0, 10));
    // Two rows, each of alternating colours at one depth; the rows stand 2 m apart, each
    // near bottle in front of a far one of its own colour.
    for (int i = 0; i < 6; ++i) {
        const float x = i * 0.3f - 0.9f;
        scene.AddRenderer("Near", Vec3(x, 0, 0), "bottle_wine", i % 2 ? kGreenGlass : kBrownGlass);
        scene.AddRenderer("Far", Vec3(x, 0, -2), "bottle_wine", i % 2 ? kGreenGlass : kBrownGlass);
    }
    scene.AddRenderer("Wall", Vec3(0, 0, -3), "box", kRed);
    Gather();
    queue.BuildView(frame, frame.views.at(0));
    EXPECT_EQ(queue.Opaque().size(), 1u);
    // Nothing of the other colour lies between a near bottle and the far ones on screen: one
    // draw per colour, each drawing its far bottles first.
    ASSERT_EQ(queue.Transparent().size(), 2u);
    for (const RenderQueue::Batch& b : queue.Transparent()) {
        ASSERT_EQ(b.instanceCount, 6u);
        for (uint32_t i = 0; i < b.instanceCount; ++i) {
            const float z = queue.Instances()[b.firstInstance + i][3].z;
            EXPECT_EQ(z, i < 3 ? -2.0f : 0.0f);
        }
    }
    NullRenderer renderer;
    renderer.Render(frame);
    EXPECT_EQ(renderer.Stats().drawCalls, 1 + 2);
}

TEST_F(RenderPlanTest, GlassInFrontOfOtherGlassIsNeverDrawnBeforeIt) {
    scene.AddCamera("Eye", Vec3(0, 0, 10));
    // One line of sight through brown, green, brown: the near brown bottle cannot join the
    // far one's draw without being drawn before the green one it hides.
    scene.AddRenderer("FarBrown", Vec3(0, 0, -2), "bottle_wine", kBrownGlass);
    scene.AddRenderer("MidGreen", Vec3(0, 0, -1), "bottle_wine", kGreenGlass);
    scene.AddRenderer("NearBrown", Vec3(0, 0, 0), "bottle_wine", kBrownGlass);
    // Beside them, apart on screen: a brown bottle that may join the far brown draw.
    scene.AddRenderer("AsideBrown", Vec3(3, 0, -0.5f), "bottle_wine", kBrownGlass);
    Gather();
    queue.BuildView(frame, frame.views.at(0));
    ASSERT_EQ(queue.Transparent().size(), 3u);
    std::vector<Vec2> drawn;  // (x, z) in draw order
    for (const RenderQueue::Batch& b : queue.Transparent()) {
        for (uint32_t i = 0; i < b.instanceCount; ++i) {
            const Mat4& m = queue.Instances()[b.firstInstance + i];
            drawn.emplace_back(m[3].x, m[3].z);
        }
    }
    const std::vector<Vec2> expected = {{0, -2}, {3, -0.5f}, {0, -1}, {0, 0}};
    EXPECT_EQ(drawn, expected);
}

TEST_F(RenderPlanTest, OnlyWhatTheViewSeesIsDrawn) {
    Camera& camera = scene.AddCamera("Eye", Vec3(0, 0, 10));
    scene.AddRenderer("Ahead", Vec3(0, 0, 0), "box", kRed);
    scene.AddRenderer("Behind", Vec3(0, 0, 20), "box", kRed);
    scene.AddRenderer("FarLeft", Vec3(-100, 0, 0), "box", kRed);
    MeshRenderer& hidden = scene.AddRenderer("OnLayer3", Vec3(1, 0, 0), "box", kRed);
    hidden.Owner().SetLayer(3);
    MeshRenderer& off = scene.AddRenderer("Disabled", Vec3(-1, 0, 0), "box", kRed);
    off.SetEnabled(false);
    camera.cullingMask = ~(1 << 3);
    Gather();
    queue.BuildView(frame, frame.views.at(0));
    EXPECT_EQ(frame.items.size(), 4u);  // the disabled renderer is not gathered
    ASSERT_EQ(queue.Opaque().size(), 1u);
    EXPECT_EQ(queue.Opaque()[0].instanceCount, 1u);
    EXPECT_EQ(queue.Instances()[0][3], Vec4(0, 0, 0, 1));
}

TEST_F(RenderPlanTest, ChildrenAreDrawnAtTheirWorldPlace) {
    scene.AddCamera("Eye", Vec3(0, 0, 10));
    GameObject& parent = scene.world->CreateObject("Rack");
    parent.Xform().SetLocalPosition(Vec3(1, 2, 3));
    parent.Xform().SetLocalEulerAngles(Vec3(0, 90, 0));
    parent.Xform().SetLocalScale(Vec3(2));
    MeshRenderer& child = scene.AddRenderer("Jar", Vec3(0.5f, 0, 0), "jar", kRed, &parent.Xform());
    Gather();
    ASSERT_EQ(frame.items.size(), 1u);
    const Mat4 expected = child.Xform().LocalToWorld();
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(frame.items[0].model[c][r], expected[c][r], 1e-5f);
        }
    }
    parent.SetActive(false);
    EXPECT_TRUE(Gather().items.empty());
}

TEST_F(RenderPlanTest, WhatACameraCarriesCastsNoShadow) {
    Camera& eye = scene.AddCamera("Eye", Vec3(0, 0, 10));
    scene.AddRenderer("Gun", Vec3(0.2f, -0.1f, -0.5f), "box", kRed, &eye.Xform());
    scene.AddRenderer("Crate", Vec3(0, 0, 0), "box", kRed);
    Gather();
    ASSERT_EQ(frame.items.size(), 2u);
    EXPECT_FALSE(frame.items[0].castShadows);
    EXPECT_TRUE(frame.items[1].castShadows);
}

TEST_F(RenderPlanTest, TheHighestCameraTakesOverTheView) {
    Camera& main = scene.AddCamera("Main", Vec3(0, 1, 5));
    main.Owner().SetTag("MainCamera");
    Camera& bullet = scene.AddCamera("BulletCam", Vec3(3, 1, 0), 10);
    ASSERT_EQ(Gather().views.size(), 1u);
    EXPECT_EQ(frame.views[0].position, Vec3(3, 1, 0));
    // The main camera stays the game's aim whatever draws.
    EXPECT_EQ(Camera::Main(*scene.world), &main);

    bullet.Owner().SetActive(false);
    ASSERT_EQ(Gather().views.size(), 1u);
    EXPECT_EQ(frame.views[0].position, Vec3(0, 1, 5));

    // A camera that clears only depth draws over the one below (a gun camera).
    Camera& overlay = scene.AddCamera("GunCam", Vec3(0, 1, 5), 1, "depth");
    ASSERT_EQ(Gather().views.size(), 2u);
    EXPECT_EQ(frame.views[0].clear, Camera::Clear::Color);
    EXPECT_EQ(frame.views[1].clear, Camera::Clear::Depth);

    main.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(*scene.world), &overlay);  // no tagged one: the first live camera
}

TEST_F(RenderPlanTest, TheBrightestPointLightsNearTheViewAreKept) {
    scene.AddCamera("Eye", Vec3(0, 0, 0));
    for (int i = 0; i < 6; ++i) {
        GameObject& lamp = scene.world->CreateObject("Lamp" + std::to_string(i));
        lamp.Xform().SetLocalPosition(Vec3(0, 0, -1.0f - i));
        PointLight& light = lamp.AddComponent<PointLight>();
        light.intensity = 1.0f;
        light.range = 5.0f;
    }
    scene.world->Find("Lamp0")->GetComponent<PointLight>()->SetEnabled(false);
    Gather();
    ASSERT_EQ(frame.pointLights.size(), size_t(RenderFrame::kMaxPointLights));
    for (int i = 0; i < RenderFrame::kMaxPointLights; ++i) {
        EXPECT_FLOAT_EQ(frame.pointLights[i].position.z, -2.0f - i);
    }
}

}  // namespace
}  // namespace engine
