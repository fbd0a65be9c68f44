// Text that wraps to its box or is cut at it, and masks that cut what their children draw
// and where presses reach them.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "tests/support/UiWorld.h"

namespace engine {
namespace {

// Checks from the produced quads that a label's text wraps to its box or loses the lines that do
// not fit, and that a mask cuts both the drawing and the presses of its children. The drawing
// tests load one shared scene, run a frame to lay it out and fill the draw list, then pick quads
// by screen region and compare their bounds with the widgets' boxes. No Screen is set, so one
// canvas unit is one pixel of a 1920 x 1080 area with y growing downwards.
constexpr const char* kText =
    "Agree, and our partners may use your data to show ads that suit you.";

// Only Note's wrap mode varies. Positions are offsets from the parent's centre, so Note covers x
// 760 to 1160 and y 690 to 990, and Frame covers x 260 to 460 and y 240 to 440. Wide (x 160 to
// 560) sticks out on both sides of Frame, Dial is centred on Frame's right edge, and Away (y 715
// to 765) lies wholly below it.
std::string Scene(const std::string& wrap) {
    return R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Note", "components": [{"type": "UiRect", "position": [0, 300], "size": [400, 300]},
        {"type": "Label", "fontSize": 40, "text": ")" +
           std::string(kText) + R"(", "wrap": ")" + wrap + R"("}]},
    {"name": "Cut", "components": [{"type": "UiRect", "position": [600, -400], "size": [300, 60]},
        {"type": "Label", "fontSize": 40, "text": "firstline\nsecond\nthird",
         "overflow": "truncate"}]},
    {"name": "Frame", "components": [{"type": "UiRect", "position": [-600, -200],
                                      "size": [200, 200]}, {"type": "RectMask"}],
     "children": [
        {"name": "Wide", "components": [{"type": "UiRect", "size": [400, 100]},
            {"type": "UiImage"}, {"type": "Button"}]},
        {"name": "Dial", "components": [{"type": "UiRect", "position": [100, 0],
                                         "size": [120, 120]},
            {"type": "UiImage", "sprite": "circle", "fillAmount": 0.9, "fillMethod": "radial"}]},
        {"name": "Away", "components": [{"type": "UiRect", "position": [0, 400], "size": [50, 50]},
            {"type": "UiImage"}, {"type": "Button"}]}]}
  ]}]})";
}

/// Quads with a corner inside the box.
std::vector<UiQuad> QuadsTouching(const UiDrawList& list, const UiBox& box) {
    std::vector<UiQuad> found;
    for (const UiQuad& q : list.Quads()) {
        // One corner is enough, so a quad that hangs out of the box is still found and can fail a
        // bounds check. A quad that spans the box without a corner in it is missed, so a search
        // for overhanging quads needs a box wider than they are.
        if (std::any_of(q.corners.begin(), q.corners.end(),
                        [&](Vec2 c) { return box.Contains(c); })) {
            found.push_back(q);
        }
    }
    return found;
}

UiBox Bounds(const std::vector<UiQuad>& quads) {
    // Starts inside out so that the first corner sets both ends. An empty list returns it that
    // way, so check the quad count before using the bounds.
    UiBox b{Vec2(1e9f), Vec2(-1e9f)};
    for (const UiQuad& q : quads) {
        for (Vec2 c : q.corners) {
            b.min = glm::min(b.min, c);
            b.max = glm::max(b.max, c);
        }
    }
    return b;
}

// The number of quads to expect from a text, since spaces and line breaks draw none. It counts
// bytes, which equals characters only for ASCII.
size_t Inked(std::string_view text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return c != ' ' && c != '\n'; }));
}

TEST(UiClipTest, WordWrapKeepsTheTextInsideItsBoxOnSeveralLines) {
    for (const std::string wrap : {"none", "word"}) {
        SCOPED_TRACE(wrap);
        test::UiWorld ui;
        ui.ui->EnableDrawing();
        ASSERT_TRUE(ui.Load(Scene(wrap)));
        ui.loop->RunFrame();
        const UiBox note = ui.Get<UiRect>("UI/Note").ScreenBox();
        // Rows of the note's height, across the whole screen: every glyph of it, wherever.
        const UiBox band{Vec2(-1e9f, note.min.y), Vec2(1e9f, note.max.y)};
        const auto glyphs = QuadsTouching(ui.ui->DrawList(), band);
        // This count also relies on Frame's mask: Away shares these rows, and its image would add
        // a quad if it were drawn.
        ASSERT_EQ(glyphs.size(), Inked(kText));
        const UiBox drawn = Bounds(glyphs);
        if (wrap == "word") {
            EXPECT_GE(drawn.min.x, note.min.x);
            EXPECT_LE(drawn.max.x, note.max.x);
            EXPECT_GT(drawn.Size().y, 3 * 40.0f) << "four lines or more";
            EXPECT_NEAR(drawn.Center().y, note.Center().y, 20.0f) << "the block stays centred";
        } else {
            EXPECT_GT(drawn.Size().x, 2 * note.Size().x) << "one long line past the box";
        }
    }
}

TEST(UiClipTest, TruncateDrawsOnlyTheWholeLinesThatFit) {
    test::UiWorld ui;
    ui.ui->EnableDrawing();
    // Word wrap keeps Note's glyphs left of x 1160, clear of the column searched below, which
    // starts at x 1410.
    ASSERT_TRUE(ui.Load(Scene("word")));
    ui.loop->RunFrame();
    const UiBox cut = ui.Get<UiRect>("UI/Cut").ScreenBox();
    const UiBox column{Vec2(cut.min.x, -1e9f), Vec2(cut.max.x, 1e9f)};
    const auto glyphs = QuadsTouching(ui.ui->DrawList(), column);
    // The box is 60 high, room for one line of size 40 but not two, so 9 glyphs remain of the
    // three lines.
    EXPECT_EQ(glyphs.size(), Inked("firstline"));
    const UiBox drawn = Bounds(glyphs);
    EXPECT_GE(drawn.min.y, cut.min.y);
    EXPECT_LE(drawn.max.y, cut.max.y);
}

TEST(UiClipTest, AMaskCutsItsChildrenAndTheirPresses) {
    test::UiWorld ui;
    ui.ui->EnableDrawing();
    ASSERT_TRUE(ui.Load(Scene("word")));
    ui.loop->RunFrame();
    const UiBox frame = ui.Get<UiRect>("UI/Frame").ScreenBox();
    const UiBox wide = ui.Get<UiRect>("UI/Frame/Wide").ScreenBox();
    const UiBox dial = ui.Get<UiRect>("UI/Frame/Dial").ScreenBox();
    const UiBox away = ui.Get<UiRect>("UI/Frame/Away").ScreenBox();
    ASSERT_LT(wide.min.x, frame.min.x) << "the fixture's child is wider than its mask";

    const UiDrawList& list = ui.ui->DrawList();
    // The margin of 300 makes the search reach past Wide's uncut ends at x 160 and 560, so an
    // uncut quad would be found and would push the bounds beyond the frame.
    const auto inFrame = QuadsTouching(list, UiBox{frame.min - Vec2(300), frame.max + Vec2(300)});
    ASSERT_FALSE(inFrame.empty());
    const UiBox drawn = Bounds(inFrame);
    EXPECT_NEAR(drawn.min.x, frame.min.x, 1e-3f) << "the wide image fills the mask across";
    EXPECT_NEAR(drawn.max.x, frame.max.x, 1e-3f) << "and stops at it, dial included";
    EXPECT_GE(drawn.min.y, frame.min.y - 1e-3f);
    EXPECT_LE(drawn.max.y, frame.max.y + 1e-3f);
    EXPECT_TRUE(QuadsTouching(list, away).empty()) << "wholly outside: not drawn";
    // The dial is cut through its middle: some of its wedges still draw, up to the edge.
    const auto dialQuads = QuadsTouching(list, UiBox{dial.min, Vec2(frame.max.x, dial.max.y)});
    EXPECT_FALSE(dialQuads.empty());

    Button& button = ui.Get<Button>("UI/Frame/Wide");
    // The centre (360, 340) is left of Dial, which begins at x 400, so Wide is the front widget
    // there. Wide has an image too, but the button is what must be returned.
    EXPECT_EQ(ui.ui->WidgetAt(frame.Center()), &button);
    // x 165 is inside Wide's own box but left of the mask, which begins at x 260.
    EXPECT_EQ(ui.ui->WidgetAt(Vec2(wide.min.x + 5, wide.Center().y)), nullptr)
        << "a press on the cut-off part reaches nothing";
    EXPECT_EQ(ui.ui->WidgetAt(away.Center()), nullptr);
}

TEST(UiClipTest, AnUnknownWrapOrOverflowIsAContentErrorNamingTheField) {
    test::UiWorld ui;
    LogCapture log;
    // Bad values do not refuse the scene: loading succeeds, and each field logs its own error.
    ASSERT_TRUE(ui.Load(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}],
      "children": [{"name": "Title", "components": [{"type": "UiRect"},
        {"type": "Label", "text": "x", "wrap": "letters", "overflow": "hide"}]}]}]})"));
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("UI/Title: Label field \"wrap\": \"letters\""), std::string::npos);
    EXPECT_NE(errors[1].find("UI/Title: Label field \"overflow\": \"hide\""), std::string::npos);
    const Label& label = ui.Get<Label>("UI/Title");
    // Each rejected field leaves the label on the mode that neither wraps nor cuts.
    EXPECT_EQ(label.Wrap(), TextWrap::None);
    EXPECT_EQ(label.Overflow(), TextOverflow::Overflow);
}

}  // namespace
}  // namespace engine
