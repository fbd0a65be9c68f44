// What the UI hands the renderer: fills cut the right part, text lands inside its box from
// one shared atlas, and a missing font costs one log line and no text, never a failure.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Label.h"
#include "tests/support/UiWorld.h"

namespace engine {
namespace {

constexpr const char* kScene = R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Bar", "components": [{"type": "UiRect", "position": [0, -300], "size": [800, 60]},
        {"type": "UiImage", "sprite": "rounded", "fillAmount": 0.5}]},
    {"name": "Dial", "components": [{"type": "UiRect", "position": [-400, 0], "size": [200, 200]},
        {"type": "UiImage", "sprite": "circle", "fillAmount": 0.25, "fillMethod": "radial"}]},
    {"name": "Ammo", "components": [{"type": "UiRect", "position": [300, 0], "size": [400, 200]},
        {"type": "Label", "text": "+5", "fontSize": 96, "color": [1, 0.8, 0.2]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "UiRect"}, {"type": "UiImage"}]},
    {"name": "Clear", "components": [{"type": "UiRect", "alpha": 0}, {"type": "UiImage"}]}
  ]}]})";

/// The quads whose corners all lie inside the box (with a pixel of slack).
std::vector<UiQuad> QuadsIn(const UiDrawList& list, const UiBox& box) {
    std::vector<UiQuad> found;
    for (const UiQuad& q : list.Quads()) {
        if (std::all_of(q.corners.begin(), q.corners.end(), [&](Vec2 c) {
                return c.x >= box.min.x - 1 && c.y >= box.min.y - 1 && c.x <= box.max.x + 1 &&
                       c.y <= box.max.y + 1;
            })) {
            found.push_back(q);
        }
    }
    return found;
}

TEST(UiDrawTest, FillsTextAndOneSharedTexture) {
    test::UiWorld ui;
    ui.ui->EnableDrawing();
    ASSERT_EQ(ui.world->Service<UiDrawList>(), &ui.ui->DrawList()) << "published for the renderer";
    LogCapture log;
    ASSERT_TRUE(ui.Load(kScene));
    ui.loop->RunFrame();
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    const UiDrawList& list = ui.ui->DrawList();

    // Horizontal fill: the left half of the bar, its nine slices cut at the middle.
    const UiBox bar = ui.Get<UiRect>("UI/Bar").ScreenBox();
    const auto barQuads = QuadsIn(list, bar);
    ASSERT_FALSE(barQuads.empty());
    float right = bar.min.x;
    for (const UiQuad& q : barQuads) {
        for (Vec2 c : q.corners) {
            right = std::max(right, c.x);
        }
    }
    EXPECT_NEAR(right, bar.min.x + 0.5f * bar.Size().x, 1e-3f);

    // Radial fill of a quarter: clockwise from the top, so only the top-right quadrant.
    const UiBox dial = ui.Get<UiRect>("UI/Dial").ScreenBox();
    const auto dialQuads = QuadsIn(list, dial);
    ASSERT_EQ(dialQuads.size(), 2u) << "two 45-degree wedges";
    for (const UiQuad& q : dialQuads) {
        for (Vec2 c : q.corners) {
            EXPECT_GE(c.x, dial.Center().x - 1e-3f);
            EXPECT_LE(c.y, dial.Center().y + 1e-3f);
        }
    }

    // The label: one quad per visible glyph, inside its box, coloured, sampling inked texels.
    const UiBox ammo = ui.Get<UiRect>("UI/Ammo").ScreenBox();
    const auto glyphs = QuadsIn(list, ammo);
    ASSERT_EQ(glyphs.size(), 2u);
    const Image& atlas = *list.Texture(glyphs[0].texture).image;
    for (const UiQuad& q : glyphs) {
        EXPECT_EQ(q.color, Color(1, 0.8f, 0.2f, 1));
        const Vec2 texels(atlas.Width(), atlas.Height());
        const Vec2 from = q.uvs[0] * texels;
        const Vec2 to = q.uvs[2] * texels;
        int ink = 0;
        for (int y = int(from.y); y < int(to.y); ++y) {
            for (int x = int(from.x); x < int(to.x); ++x) {
                ink = std::max<int>(ink, atlas.At(x, y)[3]);
            }
        }
        EXPECT_EQ(ink, 255) << "the glyph was rasterised there";
    }
    EXPECT_LT(glyphs[0].corners[0].x, glyphs[1].corners[0].x) << "left to right";

    // The sprites are in the atlas by the first frame: the bar's widest slice, the middle of
    // its rounded panel, samples opaque white.
    const auto area = [](const UiQuad& q) { return (q.corners[2] - q.corners[0]).x; };
    const UiQuad& middle =
        *std::max_element(barQuads.begin(), barQuads.end(),
                          [&](const UiQuad& a, const UiQuad& b) { return area(a) < area(b); });
    const Vec2 inside =
        glm::mix(middle.uvs[0], middle.uvs[2], 0.5f) * Vec2(atlas.Width(), atlas.Height());
    const uint8_t* inked = atlas.At(int(inside.x), int(inside.y));
    EXPECT_EQ(inked[0], 255);
    EXPECT_EQ(inked[3], 255);

    // Everything that samples a texture samples the same one, and nothing hidden is drawn.
    size_t textured = 0;
    for (const UiQuad& q : list.Quads()) {
        if (q.texture != kUiNoTexture) {
            EXPECT_EQ(q.texture, glyphs[0].texture);
            ++textured;
        }
    }
    EXPECT_EQ(textured, list.Quads().size()) << "no plain rectangles on screen here";
    EXPECT_EQ(list.Quads().size(), barQuads.size() + dialQuads.size() + glyphs.size());

    // A steady frame draws the same again.
    const size_t count = list.Quads().size();
    ui.loop->RunFrame();
    EXPECT_EQ(list.Quads().size(), count);
}

TEST(UiDrawTest, AMissingFontIsOneLogLineAndNoText) {
    test::UiWorld ui;
    ui.ui->EnableDrawing({"/nonexistent/Sans.ttf", "/nonexistent/Sans-Bold.ttf"});
    LogCapture log;
    ASSERT_TRUE(ui.Load(kScene));
    for (int i = 0; i < 3; ++i) {
        ui.loop->RunFrame();
    }
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nonexistent/Sans.ttf"), std::string::npos);
    const UiBox ammo = ui.Get<UiRect>("UI/Ammo").ScreenBox();
    EXPECT_TRUE(QuadsIn(ui.ui->DrawList(), ammo).empty());
    EXPECT_FALSE(ui.ui->DrawList().Quads().empty()) << "the images still draw";
}

}  // namespace
}  // namespace engine
