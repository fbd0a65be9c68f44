// The weapon shop of the "Game" scene, driven through its buttons: browsing, buying with the
// price taken off in the same stored frame as the ownership, selecting, and the selected rig
// at every later scene start.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/shop/ShopSelection.h"
#include "game/shop/WeaponSpecs.h"
#include "tests/support/GameWorld.h"
#include "tests/support/ScreenBounds.h"

namespace game::test {
namespace {

class ShopTest : public ::testing::Test {
protected:
    /// Loads the game scene and runs its first frame (the shop's start).
    void Load() {
        ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
        game.Frames(1);
        shop = game.World().FindFirstActive<ShopSelection>();
        ASSERT_NE(shop, nullptr);
    }
    void Press(const std::string& button) {
        engine::GameObject* object = game.World().Find("UI/ShopPanel/" + button);
        ASSERT_NE(object, nullptr) << button << " is not shown";
        ASSERT_TRUE(game.World().SendMessage(*object, engine::Button::kClick)) << button;
        game.Frames(1);
    }
    void Open() {
        engine::GameObject* button = game.World().Find("UI/Menu/ShopButton");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(game.World().SendMessage(*button, engine::Button::kClick));
        game.Frames(1);
    }
    bool Shown(const std::string& path) { return game.World().Find(path) != nullptr; }
    /// The price label, shown or not.
    std::string Price() { return shop->priceText->Text(); }
    /// Click sounds played so far.
    size_t Clicks() {
        const auto& played = game.World().Service<engine::AudioEngine>()->Recorder()->Records();
        return static_cast<size_t>(
            std::count_if(played.begin(), played.end(),
                          [](const engine::PlayRecord& r) { return r.clip == "UIClick"; }));
    }
    /// The rigs that are live, by name.
    std::vector<std::string> LiveRigs() {
        std::vector<std::string> names;
        for (const char* rig : {"HandgunRig", "AutomaticRig", "RifleRig"}) {
            if (Shown(std::string("Players/") + rig)) {
                names.emplace_back(rig);
            }
        }
        return names;
    }

    GameWorld game;
    ShopSelection* shop = nullptr;
};

TEST_F(ShopTest, BrowsingWrapsAndShowsOwnershipPriceAndFigures) {
    Load();
    Open();
    EXPECT_FALSE(Shown("UI/Menu"));
    EXPECT_TRUE(Shown("ShopPreview/Handgun"));
    // A fresh install owns weapon 0 only.
    struct Step {
        const char* button;
        int index;
        bool owned;
        const char* price;
    };
    // The index starts at 0 and goes 1, 2, then wraps to 0; one step back from 0 wraps to 2.
    for (const Step& s :
         {Step{"NextButton", 1, false, "500 $"}, Step{"NextButton", 2, false, "1500 $"},
          Step{"NextButton", 0, true, "0 $"}, Step{"PrevButton", 2, false, "1500 $"}}) {
        Press(s.button);
        EXPECT_EQ(shop->WeaponIndex(), s.index) << s.button;
        EXPECT_EQ(Shown("UI/ShopPanel/BuyButton"), !s.owned) << s.index;
        EXPECT_EQ(Shown("UI/ShopPanel/PriceBar"), !s.owned) << s.index;
        EXPECT_EQ(Shown("UI/ShopPanel/SelectButton"), s.owned) << s.index;
        // Read through the component, not by path, because the price bar is hidden for an owned
        // weapon while its text still changes to "0 $".
        EXPECT_EQ(Price(), s.price);
        const char* models[] = {"ShopPreview/Handgun", "ShopPreview/Smg", "ShopPreview/Rifle"};
        for (int m = 0; m < 3; ++m) {
            EXPECT_EQ(Shown(models[m]), m == s.index) << models[m];
        }
    }
    const auto* fill =
        game.World().Find("UI/ShopPanel/Stats/PowerBar/Fill")->GetComponent<engine::UiImage>();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.9f) << "the rifle's power";

    Press("CloseButton");
    EXPECT_TRUE(Shown("UI/Menu"));
    EXPECT_FALSE(Shown("ShopPreview"));
    Open();
    EXPECT_EQ(shop->WeaponIndex(), 2) << "reopening shows the weapon shown last";
}

TEST_F(ShopTest, EachPreviewTurnsOnItsTurntableOnGameTime) {
    Load();
    Open();
    // The angle of a quaternion is never negative and its axis carries the direction, so a turn
    // about the downward axis gets its minus sign back here.
    auto yaw = [&](const char* path) {
        const engine::Quat q = game.World().Find(path)->Xform().LocalRotation();
        return glm::degrees(glm::angle(q)) * (glm::axis(q).y < 0.0f ? -1.0f : 1.0f);
    };
    for (const char* path : {"ShopPreview/Handgun", "ShopPreview/Smg"}) {
        SCOPED_TRACE(path);
        const float start = yaw(path);
        // A turn of 360 degrees in 8 s is 45 degrees a second, so 2 s give 90. One frame is 0.75
        // degrees, and the tolerance of 2 allows for a frame or two at the ends.
        game.Seconds(2.0);
        EXPECT_NEAR(yaw(path) - start, 90.0f, 2.0f) << "a turn in 8 s";
        game.World().Time().SetTimeScale(0.0f);
        const float held = yaw(path);
        game.Seconds(1.0);
        EXPECT_FLOAT_EQ(yaw(path), held) << "stopped with the game's time";
        // Game time must run again before the next preview is measured, or that one would stand
        // still too.
        game.World().Time().SetTimeScale(1.0f);
        Press("NextButton");
    }
}

TEST_F(ShopTest, BuyingTakesThePriceOnceAndStoresBothKeysInOneFrame) {
    struct Case {
        int balance;
        bool bought;
    };
    for (const Case c : {Case{500, true}, Case{499, false}, Case{-20, false}}) {
        game.Restart();
        game.Prefs().DeleteAll();
        Load();
        game.Prefs().SetInt("totalCoins", c.balance);
        game.Frames(1);
        Open();
        Press("NextButton");
        const uint64_t snapshots = game.Prefs().SnapshotSequence();
        Press("BuyButton");
        if (c.bought) {
            EXPECT_EQ(game.Prefs().SnapshotSequence(), snapshots + 1) << "one frame, one snapshot";
            EXPECT_EQ(game.Prefs().GetInt("totalCoins"), 0);
            EXPECT_EQ(game.Prefs().GetInt("player1"), 1);
            EXPECT_TRUE(Shown("UI/ShopPanel/SelectButton"));
            EXPECT_FALSE(Shown("UI/ShopPanel/BuyButton"));
            // A second buy of an owned weapon (a double click) charges nothing.
            game.Prefs().SetInt("totalCoins", 800);
            shop->BuyPlayer();
            EXPECT_EQ(game.Prefs().GetInt("totalCoins"), 800);
        } else {
            EXPECT_EQ(game.Prefs().GetInt("totalCoins"), c.balance) << "nothing stored";
            EXPECT_EQ(game.Prefs().GetInt("player1"), 0);
            EXPECT_TRUE(Shown("UI/ShopPanel/NotEnoughCash"));
            game.Seconds(2.9);
            EXPECT_TRUE(Shown("UI/ShopPanel/NotEnoughCash"));
            game.Seconds(0.2);
            EXPECT_FALSE(Shown("UI/ShopPanel/NotEnoughCash"));
        }
    }
}

TEST_F(ShopTest, ABrowseAndABuyInOneFrameChargeTheWeaponOnDisplay) {
    Load();
    game.Prefs().SetInt("totalCoins", 2000);
    Open();
    // Both clicks land before the shop's frame copies the new price.
    shop->PrevWeapon();
    shop->BuyPlayer();
    EXPECT_EQ(game.Prefs().GetInt("player2"), 1);
    EXPECT_EQ(game.Prefs().GetInt("totalCoins"), 500);
}

TEST_F(ShopTest, SelectingMovesTheNewRigInPlaceAndEveryLaterStartActivatesIt) {
    Load();
    ASSERT_EQ(LiveRigs(), std::vector<std::string>{"HandgunRig"});
    game.Prefs().SetInt("totalCoins", 600);
    Open();
    Press("NextButton");
    Press("BuyButton");
    // Taken before the selection, since the handgun rig is switched off by it and could no longer
    // be found.
    const engine::Vec3 where = game.World().Find("Players/HandgunRig")->Xform().Position();
    Press("SelectButton");
    EXPECT_EQ(game.Prefs().GetInt("selectedWeapon"), 1);
    EXPECT_EQ(LiveRigs(), std::vector<std::string>{"AutomaticRig"});
    EXPECT_EQ(game.World().Find("Players/AutomaticRig")->Xform().Position(), where);

    // Ownership and selection survive a restart of the process and a reload of the scene.
    game.Restart();
    Load();
    EXPECT_EQ(LiveRigs(), std::vector<std::string>{"AutomaticRig"});
    // A selection keeps the player's place, but a scene start puts the rig at the level's own
    // start position.
    EXPECT_EQ(game.World().Find("Players/AutomaticRig")->Xform().Position(),
              game.World().Find("Levels/Level1/PlayerPosition")->Xform().Position());
    EXPECT_EQ(game.Prefs().GetInt("totalCoins"), 100);
    Open();
    EXPECT_EQ(shop->WeaponIndex(), 1);
    EXPECT_TRUE(Shown("UI/ShopPanel/SelectButton"));
}

TEST_F(ShopTest, HandEditedKeysAndANegativePriceFallBackSafely) {
    struct Case {
        int stored;
        bool logged;
    };
    // 7 and -1 lie outside the three weapons, so each is logged once and replaced by 0 in the
    // store; 2 is valid and owned, so it stays.
    for (const Case c : {Case{7, true}, Case{-1, true}, Case{2, false}}) {
        game.Restart();
        // With this marker present the first-run defaults are not written, and the hand-set keys
        // below survive the load.
        game.Prefs().SetInt("preferancesSet", 1);
        game.Prefs().SetInt("player0", 1);
        game.Prefs().SetInt("player2", 1);
        game.Prefs().SetInt("player1", 5);  // hand-edited: not a 1, so not owned
        game.Prefs().SetInt("selectedWeapon", c.stored);
        // Must exist before the load, because the bad selection is reported while the scene
        // starts.
        engine::LogCapture log;
        ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
        game.Frames(1);
        EXPECT_EQ(log.Count("stored \"selectedWeapon\""), c.logged ? 1 : 0) << c.stored;
        EXPECT_EQ(LiveRigs(), std::vector<std::string>{c.logged ? "HandgunRig" : "RifleRig"});
        EXPECT_EQ(game.Prefs().GetInt("selectedWeapon"), c.logged ? 0 : 2);
    }
    shop = game.World().FindFirstActive<ShopSelection>();
    Open();
    // The last case left the rifle selected, so two steps back go from 2 to 1 to 0.
    Press("PrevButton");
    Press("PrevButton");
    EXPECT_EQ(shop->WeaponIndex(), 0);
    Press("NextButton");
    EXPECT_TRUE(Shown("UI/ShopPanel/BuyButton")) << "player1 = 5 is not ownership";

    // A negative price is read as 0 at the shop's start: buying never adds coins.
    game.Restart();
    game.Prefs().DeleteAll();
    // Load is not used here because it also runs the first frame, and the price has to be changed
    // before the shop's start reads it.
    ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
    engine::LogCapture log;
    game.World()
        .Find("ShopController")
        ->GetComponent<ShopSelection>()
        ->weaponsList[1]
        ->GetComponent<WeaponSpecs>()
        ->gunPrice = -50;
    game.Frames(2);
    EXPECT_EQ(log.Count("field \"gunPrice\" is -50; using 0"), 1);
    shop = game.World().FindFirstActive<ShopSelection>();
    Open();
    Press("NextButton");
    EXPECT_EQ(Price(), "0 $");
    Press("BuyButton");
    // The balance of 0 covers a price of 0 and stays 0; taking off -50 would have made it 50.
    EXPECT_EQ(game.Prefs().GetInt("totalCoins"), 0);
    EXPECT_EQ(game.Prefs().GetInt("player1"), 1);
}

TEST_F(ShopTest, ShowsNameBalanceAndTheEquippedWeaponAndConfirmsASelection) {
    Load();
    game.Prefs().SetInt("totalCoins", 700);
    Open();
    // There is no null check, so ask only for labels on display, such as the select button's while
    // an owned weapon is shown.
    auto text = [&](const std::string& path) {
        return game.World().Find("UI/ShopPanel/" + path)->GetComponent<engine::Label>()->Text();
    };
    EXPECT_EQ(text("WeaponName"), "PISTOL");
    EXPECT_EQ(text("Balance/Count"), "700");
    EXPECT_EQ(text("SelectButton/Label"), "EQUIPPED") << "the weapon that plays";
    Press("NextButton");
    EXPECT_EQ(text("WeaponName"), "SMG");
    Press("BuyButton");
    EXPECT_EQ(text("Balance/Count"), "200") << "the balance follows the purchase";
    EXPECT_EQ(text("SelectButton/Label"), "SELECT") << "owned, not yet played";
    EXPECT_FALSE(Shown("UI/ShopPanel/SelectedNotice"));
    Press("SelectButton");
    EXPECT_EQ(text("SelectButton/Label"), "EQUIPPED");
    EXPECT_TRUE(Shown("UI/ShopPanel/SelectedNotice")) << "a selection is confirmed";
    game.Seconds(1.4);
    EXPECT_TRUE(Shown("UI/ShopPanel/SelectedNotice"));
    game.Seconds(0.2);
    EXPECT_FALSE(Shown("UI/ShopPanel/SelectedNotice")) << "and the notice goes";
    Press("PrevButton");
    EXPECT_EQ(text("WeaponName"), "PISTOL");
    EXPECT_EQ(text("SelectButton/Label"), "SELECT") << "no longer the one that plays";
}

TEST_F(ShopTest, EveryPreviewStaysAboveTheStatsPanelThroughItsTurn) {
    Load();
    Open();
    const engine::GameObject* preview = game.World().Find("ShopPreview");
    ASSERT_NE(preview, nullptr);
    const auto* lens = preview->Xform().Find("Camera")->Owner().GetComponent<engine::Camera>();
    auto* layout = game.World().Service<engine::UiSystem>();
    for (const engine::Vec2 screen :
         {engine::Vec2(1024, 768), engine::Vec2(1280, 720), engine::Vec2(2520, 1080)}) {
        layout->SetFallbackScreenSize(screen);
        game.Frames(1);
        const engine::UiBox stats =
            game.World().Find("UI/ShopPanel/Stats")->GetComponent<engine::UiRect>()->ScreenBox();
        ASSERT_FALSE(stats.IsEmpty());
        for (const char* weapon : {"Handgun", "Smg", "Rifle"}) {
            engine::Transform& turntable = *preview->Xform().Find(weapon);
            for (int degrees = 0; degrees < 360; degrees += 15) {
                turntable.SetLocalRotation(engine::QuatFromEulerDegrees({0, float(degrees), 0}));
                const engine::UiBox model = MeshesOnScreen(*lens, turntable, screen);
                EXPECT_TRUE(model.Intersect(stats).IsEmpty())
                    << weapon << " turned " << degrees << " at " << screen.x << "x" << screen.y
                    << ": down to " << model.max.y << ", the panel from " << stats.min.y;
            }
        }
    }
}

TEST_F(ShopTest, EveryButtonClicksOnce) {
    Load();
    // 600 lies between the SMG's 500 and the rifle's 1500, so one balance gives both a refused and
    // an accepted buy.
    game.Prefs().SetInt("totalCoins", 600);
    // Open, previous (the rifle, too dear), a refused buy, next twice (the SMG), a buy,
    // select, close.
    struct Step {
        const char* button;
    };
    for (const Step s :
         {Step{"Open"}, Step{"PrevButton"}, Step{"BuyButton"}, Step{"NextButton"},
          Step{"NextButton"}, Step{"BuyButton"}, Step{"SelectButton"}, Step{"CloseButton"}}) {
        const size_t before = Clicks();
        // The shop's opening button belongs to the menu, not to the panel, so Press can't reach
        // it.
        if (std::string(s.button) == "Open") {
            Open();
        } else {
            Press(s.button);
        }
        EXPECT_EQ(Clicks(), before + 1) << s.button << " at weapon " << shop->WeaponIndex();
    }
    EXPECT_EQ(game.Prefs().GetInt("player2"), 0) << "the rifle was too dear";
    EXPECT_EQ(game.Prefs().GetInt("selectedWeapon"), 1) << "the SMG was bought and selected";
}

TEST_F(ShopTest, ButtonsVibrateOnlyWithVibrationOnAndAlwaysClick) {
    for (const int vibration : {1, 0}) {
        game.Restart();
        Load();
        game.Prefs().SetInt("vibrationPref", vibration);
        // Cleared after the load so that just the three presses below are counted.
        game.Haptics().ClearRecords();
        const size_t before = Clicks();
        Open();
        Press("NextButton");
        Press("CloseButton");
        EXPECT_EQ(game.Haptics().Records().size(), vibration == 1 ? 3u : 0u);
        EXPECT_EQ(Clicks(), before + 3) << "vibration " << vibration;
    }
}

}  // namespace
}  // namespace game::test
