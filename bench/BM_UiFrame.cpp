#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <array>

#include "bench/AllocationCounter.h"
#include "engine/input/ControlButton.h"
#include "engine/input/InputComponents.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SwipeArea.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

// A HUD's worth of live widgets whose labels change every frame, as the game's counters do.
struct HudTicker final : Component {
    static constexpr const char* kTypeName = "BenchHudTicker";
    std::vector<Label*> labels;
    // Both pointers are used unchecked in OnFrame, so they must be set before the first frame
    // runs.
    Slider* slider = nullptr;
    UiImage* meter = nullptr;
    int frame = 0;
    void OnFrame() override {
        ++frame;
        std::array<char, 16> text{};
        for (size_t i = 0; i < labels.size(); ++i) {
            // The value stays below 1000, so at most three characters are written and end.size,
            // which counts the untruncated output, never exceeds the buffer. On frame 1 the third
            // label shows (1 + 14) % 1000 = 15.
            const auto end = fmt::format_to_n(text.data(), text.size() - 1, "{}",
                                              (frame + static_cast<int>(i) * 7) % 1000);
            labels[i]->SetText(std::string_view(text.data(), end.size));
        }
        // Runs from 0 to 0.99 and wraps every 100 frames; the meter below wraps every 60.
        slider->SetValue(static_cast<float>(frame % 100) / 100.0f);
        meter->SetFillAmount(static_cast<float>(frame % 60) / 60.0f);
    }
};

// Uses the anchor as the pivot too, so position is the offset between matching points of the
// widget and its parent: anchor (1, 1) with position (-120, -120) sets the corner 120 units back
// on both axes.
UiRect& Widget(GameObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    UiRect& rect = object.AddComponent<UiRect>();
    rect.SetAnchor(anchor);
    rect.pivot = anchor;
    rect.position = position;
    rect.size = size;
    return rect;
}

void BM_UiFrame(benchmark::State& state) {
    TypeRegistry types;
    RegisterUiComponents(types);
    RegisterInputComponents(types);
    types.Register<HudTicker>();
    World world(types, {});
    UiSystem& ui = world.AddSystem(std::make_unique<UiSystem>(world));
    ui.EnableDrawing();
    InputSystem& input = world.AddSystem(std::make_unique<InputSystem>(world));
    FixedClock clock;
    FrameLoop loop(world, clock);

    GameObject& canvas = world.CreateObject("HUD");
    canvas.AddComponent<Canvas>();
    world.CreateObject("Swipe", &canvas.Xform()).AddComponent<SwipeArea>();
    HudTicker& ticker = world.CreateObject("Ticker").AddComponent<HudTicker>();
    const int64_t panels = state.range(0);
    for (int64_t i = 0; i < panels; ++i) {
        GameObject& panel = world.CreateObject("Panel", &canvas.Xform());
        Widget(panel, Vec2((i % 4) / 3.0f, (i / 4 % 3) / 2.0f), Vec2(0), Vec2(300, 140));
        panel.AddComponent<UiImage>().SetSprite("rounded");
        panel.AddComponent<Button>();
        GameObject& icon = world.CreateObject("Icon", &panel.Xform());
        Widget(icon, Vec2(0, 0.5f), Vec2(20, 0), Vec2(90, 90));
        icon.AddComponent<UiImage>().SetSprite(i % 2 ? "circle" : "star");
        GameObject& text = world.CreateObject("Count", &panel.Xform());
        Widget(text, Vec2(1, 0.5f), Vec2(-20, 0), Vec2(160, 100));
        ticker.labels.push_back(&text.AddComponent<Label>());
    }
    GameObject& bar = world.CreateObject("Bar", &canvas.Xform());
    Widget(bar, Vec2(0.5f, 1), Vec2(0, -40), Vec2(800, 60));
    ticker.slider = &bar.AddComponent<Slider>();
    GameObject& meter = world.CreateObject("Meter", &canvas.Xform());
    Widget(meter, Vec2(0.5f), Vec2(0), Vec2(200, 200));
    ticker.meter = &meter.AddComponent<UiImage>();
    ticker.meter->SetSprite("circle");
    ticker.meter->SetFillMethod(FillMethod::Radial);
    // A notice whose paragraph wraps and runs past the masked frame around it.
    GameObject& notice = world.CreateObject("Notice", &canvas.Xform());
    Widget(notice, Vec2(0.5f, 0), Vec2(0, 40), Vec2(600, 160));
    notice.AddComponent<RectMask>();
    GameObject& paragraph = world.CreateObject("Paragraph", &notice.Xform());
    Widget(paragraph, Vec2(0.5f), Vec2(0), Vec2(600, 240));
    Label& text = paragraph.AddComponent<Label>();
    text.SetText(
        "Break every bottle on the set within the level's bullets; "
        "explosive bottles take their neighbours with them.");
    text.SetFontSize(36);
    text.SetWrap(TextWrap::Word);
    GameObject& fire = world.CreateObject("Fire", &canvas.Xform());
    Widget(fire, Vec2(1, 1), Vec2(-120, -120), Vec2(240, 240));
    fire.AddComponent<UiImage>().SetSprite("circle");
    fire.AddComponent<ControlButton>();

    // A finger holds the swipe area and drags every frame: the input path runs too.
    input.PointerDown(kFirstFinger, Vec2(700, 500), MouseButton::Left);
    float x = 700.0f;
    const auto drag = [&] {
        x = x > 1200.0f ? 700.0f : x + 3.0f;
        input.PointerMove(kFirstFinger, Vec2(x, 500));
    };
    for (int i = 0; i < 1200; ++i) {  // every label value, glyph and list size seen once
        drag();
        loop.RunFrame();
    }
    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        drag();
        loop.RunFrame();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
    state.counters["quads"] = static_cast<double>(ui.DrawList().Quads().size());
}
BENCHMARK(BM_UiFrame)->Arg(12)->Arg(48)->Unit(benchmark::kMicrosecond);

}  // namespace
