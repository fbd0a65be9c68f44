// Buttons, sliders and toggles call the operations their scene data names; a binding to an
// operation that does not exist is a content error naming the widget, object and operation.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "tests/support/UiWorld.h"

namespace engine {
namespace {

// Stands in for game code: its operations record their calls, so the tests can compare what a
// widget's bindings triggered, in which order and with which argument. Each test loads a scene
// whose widgets name these operations, runs a frame so that bindings are checked and widgets have
// screen boxes, then sends pointer events or calls a widget directly. After that it reads the
// recorded calls and the captured log. The frame has to come before the first press, because press
// positions are taken from the layout.
struct Game : Component {
    static constexpr const char* kTypeName = "Game";
    // Scene data refers to operations by these strings, so a changed name here breaks the bindings
    // in the scenes below. The method's parameter decides which argument a binding may give:
    // AddCoins takes an int and refuses a string.
    static void Reflect(TypeBuilder<Game>& t) {
        t.Operation("StartPlayButton", &Game::StartPlayButton);
        t.Operation("AddCoins", &Game::AddCoins);
        t.Operation("ChangeSensitivity", &Game::ChangeSensitivity);
        t.Operation("SoundOnOff", &Game::SoundOnOff);
    }
    void StartPlayButton() { calls.push_back("StartPlayButton"); }
    void AddCoins(int n) { calls.push_back("AddCoins " + std::to_string(n)); }
    void ChangeSensitivity(float v) { sensitivity.push_back(v); }
    void SoundOnOff(bool on) { calls.push_back(on ? "SoundOnOff on" : "SoundOnOff off"); }
    std::vector<std::string> calls;
    std::vector<float> sensitivity;
};

// The widgets text is pasted in as the canvas's children, so it must be JSON objects separated by
// commas, with no trailing comma. Panel starts inactive to give SetActive bindings something to
// show.
std::string SceneWith(const std::string& widgets) {
    return R"({"objects": [
      {"name": "Game", "components": [{"type": "Game"}]},
      {"name": "Panel", "active": false},
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [)" +
           widgets + "]}]}";
}

class WidgetBindingTest : public ::testing::Test {
protected:
    // Game has to be registered before the world is made, so that the scene loader knows the type.
    test::UiWorld ui{[](TypeRegistry& t) { t.Register<Game>(); }};
    // Looks the component up at each call and throws when there is none, so use it only after a
    // scene has loaded.
    Game& game() { return ui.Get<Game>("Game"); }
};

TEST_F(WidgetBindingTest, AButtonReleasedOverItCallsItsOperationsInOrder) {
    LogCapture log;
    ASSERT_TRUE(ui.Load(SceneWith(R"(
      {"name": "Play", "components": [{"type": "UiRect", "size": [300, 150]}, {"type": "UiImage"},
        {"type": "Button", "onClick": [
          {"target": "Game", "operation": "StartPlayButton"},
          {"target": "Game", "operation": "AddCoins", "argument": 5},
          {"target": "Panel", "operation": "SetActive", "argument": true}]}]})")));
    // Gives the button its screen box. Without this frame, CentreOf would have no layout to read.
    ui.loop->RunFrame();
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    const Vec2 centre = ui.CentreOf("UI/Play");
    // Press and release are sent separately, rather than through Tap, so that the state between
    // them can be checked.
    ui.ui->PointerDown(0, centre);
    EXPECT_TRUE(ui.Get<Button>("UI/Play").IsPressed());
    EXPECT_TRUE(game().calls.empty()) << "a click happens on release";
    ui.ui->PointerUp(0, centre);
    EXPECT_EQ(game().calls, (std::vector<std::string>{"StartPlayButton", "AddCoins 5"}));
    // Find skips inactive objects, so a result here proves that the third binding ran with its
    // argument true.
    EXPECT_NE(ui.world->Find("Panel"), nullptr) << "SetActive shows a hidden object";

    // Dragged off the button before the release: no click.
    game().calls.clear();
    ui.ui->PointerDown(0, centre);
    // The button is 300 wide, so 400 to the right of its centre is well outside the 150 it
    // reaches.
    ui.ui->PointerMove(0, centre + Vec2(400, 0));
    ui.ui->PointerUp(0, centre + Vec2(400, 0));
    EXPECT_TRUE(game().calls.empty());
}

TEST_F(WidgetBindingTest, AMissingOperationIsOneContentErrorAndTheRestStillWork) {
    LogCapture log;
    // The first operation name is misspelt on purpose, and the second binding is valid. The error
    // must therefore point at index 0, while the valid binding keeps working.
    ASSERT_TRUE(ui.Load(SceneWith(R"(
      {"name": "Pause", "components": [{"type": "UiRect"}, {"type": "Button", "onClick": [
          {"target": "Game", "operation": "Pasued"},
          {"target": "Game", "operation": "StartPlayButton"}]}]})")));
    ui.loop->RunFrame();
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << "reported when the scene starts, before any press";
    EXPECT_NE(errors[0].find("UI/Pause"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("field \"onClick\"[0]"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("object \"Game\" has no operation \"Pasued\""), std::string::npos)
        << errors[0];

    ui.Tap(ui.CentreOf("UI/Pause"));
    ui.Tap(ui.CentreOf("UI/Pause"));
    // Two taps give two calls, both from the second binding. The broken one is passed over at each
    // press without stopping the list.
    EXPECT_EQ(game().calls, (std::vector<std::string>{"StartPlayButton", "StartPlayButton"}));
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "logged once, not at every press";
}

TEST_F(WidgetBindingTest, BadBindingDataIsReportedWithTheField) {
    struct Case {
        const char* binding;
        const char* expected;
    };
    // Each binding has one defect, and the expected text is the part of the message that describes
    // it. The last one names a valid operation, yet the unknown key is enough to drop the whole
    // binding, since the click below must record no call.
    const Case cases[] = {
        {R"({"target": "Game", "operation": "AddCoins", "argument": "five"})",
         "operation \"AddCoins\" of object \"Game\" takes int, the binding gives string"},
        {R"({"target": "Panel", "operation": "SetActive"})",
         "\"SetActive\" on object \"Panel\" needs a true or false argument"},
        {R"({"target": "Nowhere", "operation": "StartPlayButton"})",
         "field \"onClick\"[0]: no object at path \"Nowhere\""},
        {R"({"target": "Game"})", "field \"onClick\"[0]: needs \"target\""},
        {R"({"target": "Game", "operation": "StartPlayButton", "when": 1})",
         "field \"onClick\"[0]: unknown key \"when\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        // Each case gets its own world and log, so that exactly one error can be expected from it.
        test::UiWorld fresh{[](TypeRegistry& t) { t.Register<Game>(); }};
        LogCapture log;
        ASSERT_TRUE(fresh.Load(SceneWith(
            std::string(R"({"name": "B", "components": [{"type": "Button", "onClick": [)") +
            c.binding + "]}]}")));
        fresh.loop->RunFrame();
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("UI/B"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
        // Click runs the bindings directly, with no pointer position involved. A refused binding
        // must neither call anything nor log again.
        fresh.Get<Button>("UI/B").Click();
        EXPECT_TRUE(fresh.Get<Game>("Game").calls.empty());
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    }
}

TEST_F(WidgetBindingTest, SliderAndTogglePassTheirNewValue) {
    ASSERT_TRUE(ui.Load(SceneWith(R"(
      {"name": "Sensitivity", "components": [
        {"type": "UiRect", "size": [1000, 80]},
        {"type": "Slider", "minValue": 0.01, "maxValue": 0.21, "value": 0.05,
         "fill": "UI/Sensitivity/Fill",
         "onValueChanged": [{"target": "Game", "operation": "ChangeSensitivity"}]}],
       "children": [{"name": "Fill", "components": [{"type": "UiRect", "anchorMin": [0, 0],
          "anchorMax": [1, 1], "pivot": [0, 0.5], "size": [0, 0]}]}]},
      {"name": "Sound", "components": [{"type": "UiRect",
          "position": [0, 300], "size": [160, 160]},
        {"type": "Toggle", "isOn": true, "checkmark": "UI/Sound/On",
         "onValueChanged": [{"target": "Game", "operation": "SoundOnOff"}]}],
       "children": [{"name": "On"}]})")));
    ui.loop->RunFrame();
    const UiBox bar = ui.Get<UiRect>("UI/Sensitivity").ScreenBox();
    const float y = bar.Center().y;

    // A press sets the value at once, from the pointer's place along the bar. The range 0.01 to
    // 0.21 spans 0.2, so halfway gives 0.01 + 0.5 x 0.2 = 0.11, and three quarters gives 0.16.
    ui.ui->PointerDown(0, Vec2(bar.min.x + 0.5f * bar.Size().x, y));
    ui.ui->PointerMove(0, Vec2(bar.min.x + 0.75f * bar.Size().x, y));
    ui.ui->PointerMove(0, Vec2(bar.max.x + 500.0f, y));  // past the end: clamped to max
    ui.ui->PointerUp(0, Vec2(bar.max.x + 500.0f, y));
    // One call for the press and one for each move. Loading the initial 0.05 calls nothing, and
    // neither does the release, which leaves the value as it was.
    ASSERT_EQ(game().sensitivity.size(), 3u);
    EXPECT_NEAR(game().sensitivity[0], 0.11f, 1e-5f);
    EXPECT_NEAR(game().sensitivity[1], 0.16f, 1e-5f);
    EXPECT_NEAR(game().sensitivity[2], 0.21f, 1e-5f);
    EXPECT_FLOAT_EQ(ui.Get<UiRect>("UI/Sensitivity/Fill").anchorMax.x, 1.0f) << "fill follows";

    // Setting the value it already has calls nothing.
    ui.Get<Slider>("UI/Sensitivity").SetValue(0.21f);
    EXPECT_EQ(game().sensitivity.size(), 3u);

    // The toggle starts on, so its checkmark object is active and can be found by path.
    ASSERT_NE(ui.world->Find("UI/Sound/On"), nullptr);
    ui.Tap(ui.CentreOf("UI/Sound"));
    EXPECT_FALSE(ui.Get<Toggle>("UI/Sound").IsOn());
    EXPECT_EQ(ui.world->Find("UI/Sound/On"), nullptr) << "the checkmark hides";
    ui.Tap(ui.CentreOf("UI/Sound"));
    // Each tap flips the state and passes on the new value, so the list starts with off. Loading
    // with isOn true adds no call of its own.
    EXPECT_EQ(game().calls, (std::vector<std::string>{"SoundOnOff off", "SoundOnOff on"}));
}

TEST_F(WidgetBindingTest, TheFrontMostWidgetTakesThePress) {
    // Later siblings lie in front of earlier ones, so the order is Back, Front, Glass. Glass
    // covers both buttons, but its raycastTarget is false, which takes it out of the search for a
    // pressed widget.
    ASSERT_TRUE(ui.Load(SceneWith(R"(
      {"name": "Back", "components": [{"type": "UiRect", "size": [400, 400]},
        {"type": "Button", "onClick": [{"target": "Game", "operation": "AddCoins", "argument": 1}]}]},
      {"name": "Front", "components": [{"type": "UiRect", "size": [200, 200]},
        {"type": "Button", "onClick": [{"target": "Game", "operation": "AddCoins", "argument": 2}]}]},
      {"name": "Glass", "components": [{"type": "UiRect", "size": [400, 400]},
        {"type": "UiImage", "raycastTarget": false}]})")));
    ui.loop->RunFrame();
    const Vec2 centre = ui.CentreOf("UI/Front");
    ui.Tap(centre);                 // the see-through image lets it pass to Front
    // Front reaches 100 from the centre and Back 200, so an offset of 150 hits only Back.
    ui.Tap(centre + Vec2(150, 0));  // outside Front, inside Back
    EXPECT_EQ(game().calls, (std::vector<std::string>{"AddCoins 2", "AddCoins 1"}));

    // A panel on a canvas drawn on top stops presses from reaching either button.
    ui.Object("Game").GetComponent<Game>()->calls.clear();
    GameObject& overlay = ui.world->CreateObject("Overlay");
    overlay.AddComponent<Canvas>().sortOrder = 10;
    GameObject& panel = ui.world->CreateObject("Dim", &overlay.Xform());
    panel.AddComponent<UiImage>();
    // The overlay was created after the last frame, so it needs a layout before it can be hit.
    ui.ui->UpdateLayout();
    // The panel has no button or bindings. A plain image takes presses unless raycastTarget is
    // false, and that is what shields the buttons below.
    EXPECT_EQ(ui.ui->WidgetAt(centre), panel.GetComponent<UiImage>());
    ui.Tap(centre);
    EXPECT_TRUE(game().calls.empty());
}

}  // namespace
}  // namespace engine
