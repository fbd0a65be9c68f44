// Layout over several screens: widgets anchored to corners, edges and the centre stay on
// screen, keep their places relative to the screen and scale with the canvas.

#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "tests/support/UiWorld.h"

namespace engine {
namespace {

// Checks where widgets land in screen pixels, by loading a scene, laying it out and comparing each
// widget's ScreenBox with numbers worked out by hand. Anchors are fractions of the parent's box,
// with (0, 0) at the top left, and the pivot is the point of the widget that is placed at the
// anchor plus its position. Sizes and positions are in reference pixels, which the canvas scales
// to the screen. The first test repeats this scene on several screens, and the others build small
// scenes for scaling, start order and rows.
constexpr const char* kScene = R"({"objects": [
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "TopLeft", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "position": [40, 40], "size": [200, 120]}]},
    {"name": "TopRight", "components": [{"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0],
        "pivot": [1, 0], "position": [-40, 40], "size": [200, 120]}]},
    {"name": "BottomRight", "components": [{"type": "UiRect", "anchorMin": [1, 1],
        "anchorMax": [1, 1], "pivot": [1, 1], "position": [-40, -40], "size": [240, 240]}]},
    {"name": "BottomLeft", "components": [{"type": "UiRect", "anchorMin": [0, 1],
        "anchorMax": [0, 1], "pivot": [0, 1], "position": [40, -40], "size": [200, 120]}]},
    {"name": "TopBar", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 0],
        "pivot": [0.5, 0], "position": [0, 10], "size": [-80, 100]}]},
    {"name": "Dialog", "components": [{"type": "UiRect", "size": [1800, 900]}], "children": [
      {"name": "Ok", "components": [{"type": "UiRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
          "pivot": [0.5, 1], "position": [0, -30], "size": [400, 140]}]}
    ]}
  ]}
]})";

struct Corner {
    const char* path;
    Vec2 corner;     // which screen corner it keeps to (0 or 1 on each axis)
    Vec2 sizeRef;    // its size in reference pixels
    Vec2 marginRef;  // its distance from that corner, reference pixels
};

TEST(UiLayoutTest, AnchoredWidgetsStayOnScreenAndKeepTheirPlaces) {
    struct Case {
        Vec2 screen;
        float scale;  // expected canvas scale: both reference sides fit
    };
    // The scale is the smaller of width / 1920 and height / 1080. For 2400 x 1080 that is
    // min(1.25, 1) = 1, and for 1024 x 768 it is min(0.533, 0.711) = 0.533.
    const Case cases[] = {
        {{1280, 720}, 1280.0f / 1920.0f},
        {{1920, 1080}, 1.0f},
        {{2400, 1080}, 1.0f},              // wider than the reference: the canvas widens
        {{1024, 768}, 1024.0f / 1920.0f},  // narrower: the canvas grows taller
    };
    const Corner corners[] = {
        {"UI/TopLeft", {0, 0}, {200, 120}, {40, 40}},
        {"UI/TopRight", {1, 0}, {200, 120}, {40, 40}},
        {"UI/BottomRight", {1, 1}, {240, 240}, {40, 40}},
        {"UI/BottomLeft", {0, 1}, {200, 120}, {40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        test::UiWorld ui;
        Screen screen;
        screen.Set(c.screen);
        // The screen must be in place before the frame runs, because that frame's layout reads its
        // size. Tests that set no Screen get 1920 x 1080.
        ui.world->SetService<Screen>(&screen);
        ASSERT_TRUE(ui.Load(kScene));
        ui.loop->RunFrame();

        const UiBox whole{Vec2(0), c.screen};
        for (const char* path : {"UI/TopLeft", "UI/TopRight", "UI/BottomRight", "UI/BottomLeft",
                                 "UI/TopBar", "UI/Dialog", "UI/Dialog/Ok"}) {
            const UiBox box = ui.Get<UiRect>(path).ScreenBox();
            EXPECT_GE(box.min.x, whole.min.x - 1e-3f) << path;
            EXPECT_GE(box.min.y, whole.min.y - 1e-3f) << path;
            EXPECT_LE(box.max.x, whole.max.x + 1e-3f) << path;
            EXPECT_LE(box.max.y, whole.max.y + 1e-3f) << path;
        }
        for (const Corner& k : corners) {
            const UiBox box = ui.Get<UiRect>(k.path).ScreenBox();
            EXPECT_NEAR(box.Size().x, k.sizeRef.x * c.scale, 1e-3f) << k.path;
            EXPECT_NEAR(box.Size().y, k.sizeRef.y * c.scale, 1e-3f) << k.path;
            // The gap to its own corner scales with the canvas, whatever the aspect.
            const Vec2 near = glm::mix(box.min, box.max, k.corner);
            // A corner value of 0 picks the box's min side and 1 its max side, so one formula
            // serves all four corners. On 1280 x 720, TopRight's right edge is at 1253.33, a gap
            // of 26.67 from 1280, which is 40 x 2/3. The abs is needed because right and bottom
            // gaps come out negative.
            const Vec2 gap = glm::abs(near - k.corner * c.screen);
            EXPECT_NEAR(gap.x, k.marginRef.x * c.scale, 1e-3f) << k.path;
            EXPECT_NEAR(gap.y, k.marginRef.y * c.scale, 1e-3f) << k.path;
        }
        const UiBox bar = ui.Get<UiRect>("UI/TopBar").ScreenBox();
        // On an axis where the anchors differ, size is added to the span between them. A size of
        // -80 with a centred pivot therefore leaves 40 reference pixels free at each end.
        EXPECT_NEAR(bar.min.x, 40 * c.scale, 1e-3f);
        EXPECT_NEAR(bar.max.x, c.screen.x - 40 * c.scale, 1e-3f) << "stretches with the screen";
        const UiBox dialog = ui.Get<UiRect>("UI/Dialog").ScreenBox();
        EXPECT_NEAR(dialog.Center().x, c.screen.x / 2, 1e-3f);
        EXPECT_NEAR(dialog.Center().y, c.screen.y / 2, 1e-3f);
        const UiBox ok = ui.Get<UiRect>("UI/Dialog/Ok").ScreenBox();
        // On 1920 x 1080 the dialog covers y 90 to 990, so the button's bottom edge is at 960.
        EXPECT_NEAR(ok.max.y, dialog.max.y - 30 * c.scale, 1e-3f) << "placed in its parent";
        EXPECT_NEAR(ok.Center().x, dialog.Center().x, 1e-3f);
    }
}

TEST(UiLayoutTest, TransformScaleGrowsAWidgetAboutItsPivotWithItsChildren) {
    test::UiWorld ui;
    ASSERT_TRUE(ui.Load(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}],
      "children": [{"name": "Badge", "scale": [2, 2, 1], "components": [{"type": "UiRect",
          "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [100, 100],
          "size": [50, 50], "alpha": 0.5}],
        "children": [{"name": "Dot", "components": [{"type": "UiRect", "anchorMin": [1, 1],
            "anchorMax": [1, 1], "pivot": [1, 1], "size": [10, 10]}]}]}]}]})"));
    // Layout alone is enough here, without a frame. The results must be read after it, since
    // ScreenBox holds the last layout.
    ui.ui->UpdateLayout();
    const UiRect& badge = ui.Get<UiRect>("UI/Badge");
    EXPECT_EQ(badge.ScreenBox().min, Vec2(100, 100)) << "the pivot stays put";
    EXPECT_EQ(badge.ScreenBox().max, Vec2(200, 200));
    // The parent's scale reaches the child: its 10 units become 20 pixels, ending at the badge's
    // bottom right corner (200, 200), so it starts at 180.
    const UiRect& dot = ui.Get<UiRect>("UI/Badge/Dot");
    EXPECT_EQ(dot.ScreenBox().min, Vec2(180, 180));
    EXPECT_EQ(dot.ScreenBox().max, Vec2(200, 200));
    EXPECT_FLOAT_EQ(dot.ScreenScale(), 2.0f);
    EXPECT_FLOAT_EQ(dot.EffectiveAlpha(), 0.5f) << "alpha passes to children";
}

TEST(UiLayoutTest, ACanvasLiveBeforeTheSystemExistsIsStillLaidOut) {
    TypeRegistry types;
    RegisterUiComponents(types);
    World world(types, {});
    GameObject& canvas = world.CreateObject("UI");
    canvas.AddComponent<Canvas>();
    UiRect& rect = world.CreateObject("Panel", &canvas.Xform()).AddComponent<UiRect>();
    // The system is added last on purpose. In the UiWorld fixture it exists before any scene
    // loads, so this test covers the case where it has to pick up a canvas that is already live.
    UiSystem& ui = world.AddSystem(std::make_unique<UiSystem>(world));
    ui.UpdateLayout();
    EXPECT_EQ(rect.ScreenBox().Center(), Vec2(960, 540));
}

TEST(UiLayoutTest, ARowCentresWhicheverOfItsWidgetsAreShown) {
    test::UiWorld ui;
    Screen screen;
    screen.Set({1920, 1080});
    ui.world->SetService<Screen>(&screen);
    ASSERT_TRUE(ui.Load(R"({"objects": [
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Row", "components": [{"type": "UiRect", "size": [1200, 200]},
            {"type": "UiRow", "spacing": 40, "items": ["UI/Row/A", "UI/Row/B", "UI/Row/C"]}],
         "children": [
          {"name": "A", "components": [{"type": "UiRect", "size": [200, 100]}]},
          {"name": "B", "components": [{"type": "UiRect", "size": [300, 100]}]},
          {"name": "C", "components": [{"type": "UiRect", "size": [200, 100], "position": [0, 30]}]}
        ]}
      ]}
    ]})"));
    // The row's width is the sum of the shown widgets plus one spacing between neighbours, centred
    // on the row. All three take 200 + 300 + 200 + 2 x 40 = 780, so A starts at -390 and its
    // centre is at -290. Without B the width is 440, so A's centre is at -220 + 100 = -120. C
    // alone sits at 0.
    struct Case {
        bool showA, showB;
        float a, b, c;  // centres' x offsets from the screen's middle; NAN: hidden
    };
    const Case cases[] = {
        {true, true, -290, 0, 290},
        {true, false, -120, NAN, 120},
        {false, false, NAN, NAN, 0},
    };
    // Both references are taken while the objects are shown, since a lookup by path fails once an
    // object is inactive.
    GameObject& a = ui.Object("UI/Row/A");
    GameObject& b = ui.Object("UI/Row/B");
    for (const Case& k : cases) {
        a.SetActive(k.showA);
        b.SetActive(k.showB);
        ui.loop->RunFrame();
        const auto x = [&](const char* path) { return ui.CentreOf(path).x - 960.0f; };
        // Hidden widgets must be skipped: CentreOf throws for an inactive object, and a comparison
        // with NAN would fail.
        if (k.showA) {
            EXPECT_NEAR(x("UI/Row/A"), k.a, 1e-3f);
        }
        if (k.showB) {
            EXPECT_NEAR(x("UI/Row/B"), k.b, 1e-3f);
        }
        EXPECT_NEAR(x("UI/Row/C"), k.c, 1e-3f) << k.showA << k.showB;
        // The row sets only x. C keeps the y offset of 30 from its scene data.
        EXPECT_NEAR(ui.CentreOf("UI/Row/C").y - 540.0f, 30.0f, 1e-3f) << "its height is its own";
    }
}

}  // namespace
}  // namespace engine
