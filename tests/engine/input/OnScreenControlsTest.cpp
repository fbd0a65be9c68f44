// The on-screen controls as widgets: presses hit UI before the swipe area, the swipe area's
// drag becomes the swipe axes at the intended scale, and the fire button follows its key.

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "engine/input/ControlButton.h"
#include "engine/input/InputComponents.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "tests/support/UiWorld.h"

namespace engine {
namespace {

// Gives the Pause button something to call. Its onClick finds Paused by the operation name set in
// Reflect, and the pauses count shows both that a click arrived and that it arrived once.
struct Menu : Component {
    static constexpr const char* kTypeName = "Menu";
    static void Reflect(TypeBuilder<Menu>& t) { t.Operation("Paused", &Menu::Paused); }
    void Paused() { ++pauses; }
    int pauses = 0;
};

// Fire and Pause are anchored to right-hand corners with the pivot in the same corner, so their
// negative and positive offsets both point inwards. Sizes are in reference pixels, 1.5 to a screen
// pixel at 1280x720: Fire's 240 come out as 160 on screen.
constexpr const char* kHud = R"({"objects": [
  {"name": "Menu", "components": [{"type": "Menu"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Swipe", "components": [{"type": "SwipeArea"}]},
    {"name": "Fire", "components": [{"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1],
        "pivot": [1, 1], "position": [-120, -120], "size": [240, 240]},
      {"type": "UiImage", "sprite": "circle"},
      {"type": "ControlButton", "buttonName": "Fire1", "key": "Space"}]},
    {"name": "Pause", "components": [{"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0],
        "pivot": [1, 0], "position": [-40, 40], "size": [140, 140]},
      {"type": "UiImage", "sprite": "rounded"},
      {"type": "Button", "onClick": [{"target": "Menu", "operation": "Paused"}]}]}
  ]}
]})";

// A 1280x720 world showing the HUD after its first frame.
struct Hud {
    // The screen size and its service are set before the HUD loads, because the frame run at the
    // end lays the widgets out for that size. Without that frame CentreOf would have no finished
    // layout to read.
    Hud() {
        screen.Set(Vec2(1280, 720));
        ui.world->SetService<Screen>(&screen);
        input = &ui.world->AddSystem(std::make_unique<InputSystem>(*ui.world));
        EXPECT_TRUE(ui.Load(kHud));
        ui.loop->RunFrame();  // lays the HUD out as the first frame shows it
    }
    // The tests read two sources side by side: Controls holds what the widgets make of the input,
    // while Input holds the platform's own view of the same events.
    const Controls& controls() { return *ui.world->Service<Controls>(); }
    const Input& platform() { return *ui.world->Service<Input>(); }
    /// A drag as one frame of platform events.
    void Drag(Vec2 from, Vec2 to, int steps) {
        input->PointerDown(kMousePointer, from, MouseButton::Left);
        // Counting from 1 makes the last move land exactly on the end point. From 300 to 940 in 8
        // steps, the moves are 80 px apart. The float cast keeps i / steps from being an integer
        // division.
        for (int i = 1; i <= steps; ++i) {
            input->PointerMove(kMousePointer, glm::mix(from, to, float(i) / steps));
        }
        // The press, the moves and the release are queued before a single RunFrame, so that one
        // frame has to add up the motion and still see a pointer that is already up again.
        input->PointerUp(kMousePointer, to, MouseButton::Left);
        ui.loop->RunFrame();
    }
    /// What the game reads in a frame, from both sources.
    std::string Sample() {
        // Axes are rounded to three decimals so that two runs can be compared as text. The pause
        // count is a running total, so a lost or doubled click also shows in the frames after it.
        return fmt::format("{:.3f} {:.3f} {}{}{} {}{} {}", controls().GetAxis("Mouse X"),
                           platform().GetAxis("Mouse X"), controls().GetButtonDown("Fire1"),
                           controls().GetButton("Fire1"), controls().GetButtonUp("Fire1"),
                           platform().GetButtonDown("Fire1"), platform().GetKey(Key::R),
                           ui.Get<Menu>("Menu").pauses);
    }

    // kHud names these component types, so they have to be registered before Load reads it.
    test::UiWorld ui{[](TypeRegistry& t) {
        RegisterInputComponents(t);
        t.Register<Menu>();
    }};
    Screen screen;
    // Owned by the world, which takes the system over in AddSystem.
    InputSystem* input = nullptr;
};

// Hud is a base of its own, not part of the fixture, so that a test can also build a second,
// independent world from it.
class OnScreenControlsTest : public ::testing::Test, public Hud {};

TEST_F(OnScreenControlsTest, ASwipeAcrossHalfTheScreenTurnsTheViewAbout40Degrees) {
    Drag(Vec2(300, 360), Vec2(940, 360), 8);  // half of 1280 px, to the right
    const float defaultSensitivity = 0.05f;
    // 640 screen px are 960 reference px. At 0.05 degrees a unit, 40 degrees need an axis of about
    // 800, and the tolerance of 0.5 degrees lets it lie between 790 and 810.
    EXPECT_NEAR(controls().GetAxis("Mouse X") * defaultSensitivity, 40.0f, 0.5f);
    EXPECT_FLOAT_EQ(controls().GetAxis("Mouse Y"), 0.0f);
    EXPECT_FALSE(controls().GetButton("Fire1"));
    EXPECT_GT(platform().GetAxis("Mouse X"), 0.0f) << "the platform sees the raw motion too";
    // No events come before this frame, so a swipe value kept from the last one would show here.
    ui.loop->RunFrame();
    EXPECT_FLOAT_EQ(controls().GetAxis("Mouse X"), 0.0f) << "a swipe is a per-frame delta";

    // Pointer y grows downwards, so going up takes it from 500 to 400 and the axis has to flip the
    // sign.
    Drag(Vec2(640, 500), Vec2(640, 400), 2);  // upward
    EXPECT_GT(controls().GetAxis("Mouse Y"), 0.0f) << "up is positive";
}

TEST_F(OnScreenControlsTest, PressesOnWidgetsNeverReachTheSwipeArea) {
    const Vec2 fire = ui.CentreOf("HUD/Fire");
    input->PointerDown(kMousePointer, fire, MouseButton::Left);
    // The button is 160 px wide on screen, so 300 px from its centre is well outside it. The press
    // still belongs to the button, and the motion must not pass to the swipe area underneath.
    input->PointerMove(kMousePointer, fire + Vec2(-300, 0));  // slides off the button
    ui.loop->RunFrame();
    EXPECT_TRUE(controls().GetButtonDown("Fire1"));
    EXPECT_FLOAT_EQ(controls().GetAxis("Mouse X"), 0.0f) << "the swipe area never saw it";
    EXPECT_TRUE(platform().GetButtonDown("Fire1")) << "the platform's mouse sees every press";

    input->PointerUp(kMousePointer, fire + Vec2(-300, 0), MouseButton::Left);
    ui.loop->RunFrame();
    EXPECT_TRUE(controls().GetButtonUp("Fire1")) << "released wherever the finger lifts";

    // A drag of 5 px stays on the Pause button, about 93 px wide on screen, so the press and
    // release in one frame count as one click.
    Drag(ui.CentreOf("HUD/Pause"), ui.CentreOf("HUD/Pause") + Vec2(5, 5), 1);
    EXPECT_EQ(ui.Get<Menu>("Menu").pauses, 1);
    EXPECT_FLOAT_EQ(controls().GetAxis("Mouse X"), 0.0f);
    EXPECT_FALSE(controls().GetButtonDown("Fire1"));
}

TEST_F(OnScreenControlsTest, TwoFingersAimAndFireAtOnce) {
    const Vec2 fire = ui.CentreOf("HUD/Fire");
    // The two finger ids are separate pointers, each tied to the widget it pressed. The first
    // finger moves only after the second is down, so a press on Fire that took over or ended the
    // swipe would lose the motion.
    input->PointerDown(kFirstFinger, Vec2(200, 300), MouseButton::Left);
    input->PointerDown(kFirstFinger + 1, fire, MouseButton::Left);
    input->PointerMove(kFirstFinger, Vec2(296, 300));
    ui.loop->RunFrame();
    EXPECT_TRUE(controls().GetButton("Fire1"));
    EXPECT_NEAR(controls().GetAxis("Mouse X"), 96.0f * 1.5f * Controls::kSwipeAxisPerPixel, 1e-3f)
        << "96 screen px at 1280x720 are 144 reference px";
    input->PointerUp(kFirstFinger + 1, fire, MouseButton::Left);
    ui.loop->RunFrame();
    EXPECT_TRUE(controls().GetButtonUp("Fire1"));
}

TEST_F(OnScreenControlsTest, SpacePressesTheFireButtonOnlyWhileItIsShown) {
    input->KeyDown(Key::Space);
    ui.loop->RunFrame();
    EXPECT_TRUE(controls().GetButtonDown("Fire1"));
    EXPECT_TRUE(ui.Get<ControlButton>("HUD/Fire").IsPressed());
    EXPECT_FALSE(platform().GetButton("Fire1")) << "Space is not the platform's Fire1";

    // Space stays down here, so the button has to let go because it is hidden and not because of a
    // key event.
    ui.Object("HUD/Fire").SetActive(false);  // hidden while held: it lets go
    ui.loop->RunFrame();
    EXPECT_FALSE(controls().GetButton("Fire1"));
    // The key is released first so that the next KeyDown is a fresh press, which a hidden button
    // must ignore too.
    input->KeyUp(Key::Space);
    input->KeyDown(Key::Space);
    ui.loop->RunFrame();
    EXPECT_FALSE(controls().GetButtonDown("Fire1"));
}

TEST(OnScreenControlsKeyTest, TheBackKeyCannotPressAControlButton) {
    test::UiWorld ui{[](TypeRegistry& t) { RegisterInputComponents(t); }};
    InputSystem& input = ui.world->AddSystem(std::make_unique<InputSystem>(*ui.world));
    // Opened before Load, because the bad key is reported while the scene is read.
    LogCapture log;
    ASSERT_TRUE(ui.Load(R"({"objects": [{"name": "HUD", "components": [{"type": "Canvas"}],
        "children": [{"name": "Pause", "components": [
          {"type": "ControlButton", "buttonName": "Pause", "key": "Escape"}]}]}]})"));
    EXPECT_EQ(log.Count("HUD/Pause: ControlButton field \"key\": Escape is the back key"), 1);
    input.KeyDown(Key::Escape);
    ui.loop->RunFrame();
    // Refusing the key for the control leaves Escape working as the platform's back key.
    EXPECT_TRUE(ui.world->Service<Input>()->GetBackKeyDown());
    EXPECT_FALSE(ui.world->Service<Controls>()->GetButton("Pause"));
}

TEST_F(OnScreenControlsTest, ARecordingReplaysTheSameFrames) {
    input->StartRecording();
    input->Play(InputScript().Swipe(1, Vec2(40, 0)).Press(2, "Jump").Release(3, "Jump"));
    std::vector<std::string> live;
    const Vec2 fire = ui.CentreOf("HUD/Fire");
    const Vec2 pause = ui.CentreOf("HUD/Pause");
    for (int frame = 0; frame < 6; ++frame) {
        if (frame == 0) {
            input->PointerDown(kFirstFinger, Vec2(300, 300), MouseButton::Left);
            input->PointerMove(kFirstFinger, Vec2(340, 310));
            input->KeyDown(Key::R);
        } else if (frame == 1) {
            input->PointerDown(kMousePointer, fire, MouseButton::Left);
        } else if (frame == 2) {
            input->PointerUp(kMousePointer, fire, MouseButton::Left);
            input->PointerDown(kMousePointer, pause, MouseButton::Left);
            input->PointerUp(kMousePointer, pause, MouseButton::Left);
        } else if (frame == 4) {
            input->FocusLost();
        }
        ui.loop->RunFrame();
        live.push_back(Sample());
    }

    const Result<InputScript> replay =
        InputScript::Parse(input->Recording()->ToJson(), "replay.json");
    ASSERT_TRUE(replay.Ok()) << replay.Error();
    Hud fresh;
    fresh.input->Play(*replay);
    for (int frame = 0; frame < 6; ++frame) {
        fresh.ui.loop->RunFrame();
        EXPECT_EQ(fresh.Sample(), live[static_cast<size_t>(frame)]) << "frame " << frame;
    }
}

}  // namespace
}  // namespace engine
