// The shooting tutorial's prompt: its texts as the guns report the aim, the hand hint
// following the pointer until the tutorial is finished, and the overlay of the "Game" scene.

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/weapons/TutorialToShoot.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

using Kind = engine::InputScript::Kind;

// Drives a TutorialToShoot prompt in a headless world and reads back the label's text and whether
// the hand object is active. The fixture wires a hand and a label into the prompt by code. Its
// tests then act through MsgToShoot, scripted pointer events or the stored "isTutorialFinish"
// value, and run a frame wherever the effect needs one. The last two tests do without the fixture:
// one leaves the fields unset, the other takes the prompt from the loaded "Game" scene. They all
// share the static TutorialToShoot::instance, which outlives a single prompt.
class TutorialToShootTest : public ::testing::Test {
protected:
    TutorialToShootTest()
        : input(game.World().AddSystem(std::make_unique<engine::InputSystem>(game.World()))) {
        engine::GameObject& overlay = game.World().CreateObject("Tutorial");
        hand = &game.World().CreateObject("Hand", &overlay.Xform());
        label = &game.World().CreateObject("Label", &overlay.Xform()).AddComponent<engine::Label>();
        prompt = &overlay.AddComponent<TutorialToShoot>();
        // Both references are set before the first frame runs; a prompt that starts without its
        // label logs an error naming the field.
        prompt->handImage.Reset(hand);
        prompt->msgText.Reset(label);
        game.Frames(1);
    }
    /// Pointer presses (true) and releases (false), all in the next frame.
    void Pointer(std::initializer_list<bool> downs) {
        engine::InputScript script;
        // Every event gets frame offset 0, so {true, false} is a press followed by a release
        // within one frame, not a press held for a frame.
        for (bool down : downs) {
            script.Pointer(0, down ? Kind::PointerDown : Kind::PointerUp, {400, 300});
        }
        input.Play(std::move(script));
        game.Frames(1);
    }

    // Declared before input, whose initialiser adds the input system to this world.
    GameWorld game;
    engine::InputSystem& input;
    engine::GameObject* hand = nullptr;
    engine::Label* label = nullptr;
    TutorialToShoot* prompt = nullptr;
};

TEST_F(TutorialToShootTest, TextFollowsWhatTheAimRestsOn) {
    EXPECT_EQ(TutorialToShoot::instance.Get(), prompt);
    prompt->MsgToShoot(false);  // a wall
    EXPECT_EQ(label->Text(), "Swipe to Aim Your Target");
    prompt->MsgToShoot(true);  // a bottle
    EXPECT_EQ(label->Text(), "Now Shoot to Your Aim");
    prompt->MsgToShoot(false);
    EXPECT_EQ(label->Text(), "Swipe to Aim Your Target");

    // Scene data may word them otherwise; the operation is reachable by message.
    prompt->msgToShootNow = "Fire!";
    // The new wording shows at once, so the text is taken from the field at the call and not kept
    // from startup.
    ASSERT_TRUE(game.World().SendMessage(prompt->Owner(), "MsgToShoot", engine::Value(true)));
    EXPECT_EQ(label->Text(), "Fire!");
}

TEST_F(TutorialToShootTest, HandHidesWhilePressedUntilTheTutorialIsFinished) {
    Pointer({true});
    EXPECT_FALSE(hand->ActiveSelf());
    game.Frames(3);
    EXPECT_FALSE(hand->ActiveSelf()) << "hidden for as long as the finger is down";
    Pointer({false});
    EXPECT_TRUE(hand->ActiveSelf());

    Pointer({true, false});
    EXPECT_TRUE(hand->ActiveSelf()) << "a press and a release in one frame leave it shown";

    // Stored while the hand is showing and picked up by the running prompt, with no reload. From
    // here a press leaves the hand as it was.
    game.Prefs().SetInt("isTutorialFinish", 1);
    Pointer({true});
    EXPECT_TRUE(hand->ActiveSelf()) << "finished: the prompt does nothing";
    Pointer({false});
    EXPECT_TRUE(hand->ActiveSelf());
}

TEST(TutorialToShoot, ReloadedSceneTakesOverTheInstanceAndUnsetFieldsAreNamed) {
    GameWorld game;
    engine::LogCapture log;
    auto& first = game.World().CreateObject("Old").AddComponent<TutorialToShoot>();
    game.Frames(1);
    EXPECT_EQ(TutorialToShoot::instance.Get(), &first);
    EXPECT_TRUE(log.Contains("Old: TutorialToShoot: field \"msgText\" is not set"));
    first.MsgToShoot(true);  // no label: nothing to do, nothing breaks
    // The instance is checked after another frame, when the destruction has been carried out. The
    // reference `first` must not be used from here on.
    game.World().Destroy(first.Owner());
    game.Frames(1);
    EXPECT_EQ(TutorialToShoot::instance.Get(), nullptr) << "gone with its scene";
    auto& second = game.World().CreateObject("New").AddComponent<TutorialToShoot>();
    game.Frames(1);
    EXPECT_EQ(TutorialToShoot::instance.Get(), &second);
}

TEST(TutorialToShoot, TheSceneHintIsAHandApartFromItsWordsAndGoesWithTheTutorialsEnd) {
    GameWorld game;
    ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
    game.Frames(1);
    engine::GameObject* play = game.World().Find("UI/Menu/PlayButton");
    ASSERT_NE(play, nullptr);
    game.World().SendMessage(*play, engine::Button::kClick);
    game.Frames(1);
    const TutorialToShoot* prompt = TutorialToShoot::instance.Get();
    ASSERT_NE(prompt, nullptr);
    engine::GameObject* hand = prompt->handImage.Get();
    engine::Label* words = prompt->msgText.Get();
    ASSERT_TRUE(hand && words);
    const auto* image = hand->GetComponent<engine::UiImage>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Sprite(), "hand");
    for (const engine::Transform* t = &words->Xform(); t; t = t->Parent()) {
        EXPECT_NE(t, &hand->Xform()) << "the words hang under the hand";
    }

    // A finger down on the play area hides the hand only.
    game.Input().Play(engine::InputScript().Pointer(0, Kind::PointerDown, {640, 500}));
    game.Frames(1);
    EXPECT_FALSE(hand->ActiveInHierarchy());
    EXPECT_TRUE(words->Owner().ActiveInHierarchy());
    game.Input().Play(engine::InputScript().Pointer(0, Kind::PointerUp, {640, 500}));
    game.Frames(1);
    EXPECT_TRUE(hand->ActiveInHierarchy());

    // The frame in which the tutorial ends takes the overlay away.
    game.Prefs().SetInt("isTutorialFinish", 1);
    game.Frames(1);
    EXPECT_EQ(game.World().Find("UI/Tutorial"), nullptr);
}

}  // namespace
}  // namespace game::test
