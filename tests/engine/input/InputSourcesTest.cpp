// The two input sources: what each sees of scripted and platform input, frame by frame.

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/input/Controls.h"
#include "engine/input/Input.h"
#include "engine/input/InputComponents.h"
#include "engine/input/InputSystem.h"
#include "tests/support/UiWorld.h"

namespace engine {
namespace {

// Plays scripts through the input system one frame at a time and checks the button edges and axes
// that each source reports. Script frames count from Play, so frame 0 is the next RunFrame. What
// is pressed stays held across frames until the script releases it or FocusLost lets it go. The
// last test runs no frames: it parses script text and reads the kept actions, the log and the
// error string.
class InputSourcesTest : public ::testing::Test {
protected:
    InputSourcesTest() { input = &ui.world->AddSystem(std::make_unique<InputSystem>(*ui.world)); }
    const Controls& controls() { return *ui.world->Service<Controls>(); }
    const Input& platform() { return *ui.world->Service<Input>(); }

    test::UiWorld ui{[](TypeRegistry& t) { RegisterInputComponents(t); }};
    InputSystem* input = nullptr;
};

TEST_F(InputSourcesTest, AScriptedPressInOneSourceIsNotSeenByTheOther) {
    struct Case {
        const char* what;
        InputScript script;
        bool controlsFire1;
        bool platformFire1;
    };
    Case cases[] = {
        {"controls button", InputScript().Press(0, "Fire1"), true, false},
        {"left Ctrl", InputScript().Keyboard(0, Key::LeftCtrl, true), false, true},
        {"left mouse on no UI",
         InputScript().Pointer(0, InputScript::Kind::PointerDown, Vec2(500, 500)), false, true},
        {"Space with no fire button on screen", InputScript().Keyboard(0, Key::Space, true), false,
         false},
    };
    // Not const: each script is moved out of its case into the system.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        input->Play(std::move(c.script));
        ui.loop->RunFrame();
        EXPECT_EQ(controls().GetButtonDown("Fire1"), c.controlsFire1);
        EXPECT_EQ(controls().GetButton("Fire1"), c.controlsFire1);
        EXPECT_EQ(platform().GetButtonDown("Fire1"), c.platformFire1);
        EXPECT_EQ(platform().GetButton("Fire1"), c.platformFire1);
        input->FocusLost();  // lets go of everything before the next case
        // This frame takes the up edges that FocusLost leaves, so that the next case starts with
        // nothing held and no edge pending.
        ui.loop->RunFrame();
    }
}

TEST_F(InputSourcesTest, DownHeldAndUpMarkTheirOwnFrames) {
    input->Play(InputScript()
                    .Press(1, "Fire1")
                    .Release(3, "Fire1")
                    .Press(5, "Fire1")
                    .Release(5, "Fire1")  // a tap inside one frame
                    .Pointer(1, InputScript::Kind::PointerDown, Vec2(10, 10), MouseButton::Right)
                    .Pointer(3, InputScript::Kind::PointerUp, Vec2(10, 10), MouseButton::Right));
    struct Frame {
        bool down, held, up;
    };
    // Row f is script frame f. Down and held start together on 1, up comes on 3 with held already
    // false, and the tap on 5 shows both edges in one frame without reading as held.
    const Frame expected[] = {
        {false, false, false}, {true, true, false}, {false, true, false},  {false, false, true},
        {false, false, false}, {true, false, true}, {false, false, false},
    };
    for (size_t f = 0; f < std::size(expected); ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        ui.loop->RunFrame();
        EXPECT_EQ(controls().GetButtonDown("Fire1"), expected[f].down);
        EXPECT_EQ(controls().GetButton("Fire1"), expected[f].held);
        EXPECT_EQ(controls().GetButtonUp("Fire1"), expected[f].up);
        // The tap on frame 5 is made by the controls' "Fire1" alone, so the mouse button matches
        // the table for frames 0 to 4 only.
        if (f < 5) {  // the right mouse button: "Fire2", pressed on 1, released on 3
            EXPECT_EQ(platform().GetButtonDown("Fire2"), expected[f].down);
            EXPECT_EQ(platform().GetButton("Fire2"), expected[f].held);
            EXPECT_EQ(platform().GetButtonUp("Fire2"), expected[f].up);
            EXPECT_EQ(platform().GetMouseButton(1), expected[f].held);
        }
    }
    EXPECT_TRUE(input->IsScriptFinished());
}

TEST_F(InputSourcesTest, TheBackKeyAndTheDesktopStickKeys) {
    input->Play(InputScript()
                    .Keyboard(0, Key::Escape, true)
                    .Keyboard(0, Key::D, true)
                    .Keyboard(0, Key::Up, true)
                    .Stick(1, Vec2(0.5f, -0.25f))
                    .Keyboard(1, Key::Escape, false));
    ui.loop->RunFrame();
    EXPECT_TRUE(platform().GetBackKeyDown());
    EXPECT_FLOAT_EQ(controls().GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(controls().GetAxis("Vertical"), 1.0f);
    ui.loop->RunFrame();
    EXPECT_FALSE(platform().GetBackKeyDown()) << "down only in the frame it went down";
    EXPECT_TRUE(platform().GetKeyUp(Key::Escape));
    // D and Up are still down on frame 1. Horizontally 1 + 0.5 = 1.5 is cut to 1; vertically 1 -
    // 0.25 gives the 0.75 below.
    EXPECT_FLOAT_EQ(controls().GetAxis("Horizontal"), 1.0f) << "stick and keys add, clamped";
    EXPECT_FLOAT_EQ(controls().GetAxis("Vertical"), 0.75f);
    input->FocusLost();
    ui.loop->RunFrame();
    // Losing focus ends a key as a release does, with an up edge. It centres the stick too:
    // otherwise the axis below would still read 0.5.
    EXPECT_TRUE(platform().GetKeyUp(Key::D));
    EXPECT_FLOAT_EQ(controls().GetAxis("Horizontal"), 0.0f);
}

TEST(InputNames, AnUnknownNamePolledEveryFrameIsLoggedOncePerSource) {
    LogCapture log;
    for (int made = 1; made <= 3; ++made) {
        Input platform;
        Controls controls;
        for (int poll = 0; poll < 3; ++poll) {
            EXPECT_FALSE(platform.GetButton("Jump"));
            EXPECT_EQ(platform.GetAxis("Wheel"), 0.0f);
            EXPECT_EQ(controls.GetAxis("Wheel"), 0.0f);
        }
        EXPECT_EQ(log.Count("Input: no button named \"Jump\""), made)
            << "once per name for each Input, not once per process";
        EXPECT_EQ(log.Count("Input: no axis named \"Wheel\""), made);
        EXPECT_EQ(log.Count("Controls: no axis named \"Wheel\""), made);
    }
}

TEST_F(InputSourcesTest, BadScriptActionsAreReportedAndLeftOut) {
    LogCapture log;
    const Result<InputScript> script = InputScript::Parse(R"({"actions": [
        {"frame": 3, "release": "Fire1"},
        {"frame": 1, "press": "Fire1"},
        {"frame": -1, "press": "Fire1"},
        {"frame": 9223372036854775807, "focusLost": true},
        {"frame": 2, "keyDown": "Spacebar"},
        {"frame": 2, "press": "Fire1", "swipe": [1, 2]},
        {"frame": 2, "pointerDown": [1, 2], "button": "side"},
        {"frame": 2, "jump": true}
    ]})",
                                                          "bot.json");
    ASSERT_TRUE(script.Ok()) << script.Error();
    ASSERT_EQ(script->Actions().size(), 2u);
    EXPECT_EQ(script->Actions()[0].kind, InputScript::Kind::Press) << "kept in frame order";
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0],
              "bot.json: actions[2]: \"frame\": expected an integer from 0 to 1000000000; left "
              "out");
    EXPECT_NE(errors[1].find("actions[3]: \"frame\""), std::string::npos) << "past the end";
    EXPECT_NE(errors[2].find("actions[4]: \"keyDown\": expected a key name"), std::string::npos);
    EXPECT_NE(errors[3].find("actions[5]: \"press\" and \"swipe\": one action each"),
              std::string::npos);
    EXPECT_NE(errors[4].find("actions[6]: \"button\""), std::string::npos);
    EXPECT_NE(errors[5].find("actions[7]: unknown key \"jump\""), std::string::npos);

    const Result<InputScript> bad = InputScript::Parse("[1, 2", "bad.json");
    ASSERT_FALSE(bad.Ok());
    EXPECT_EQ(bad.Error().rfind("bad.json: syntax error at line 1, column 6", 0), 0u)
        << bad.Error();
}

}  // namespace
}  // namespace engine
