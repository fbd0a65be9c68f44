// The weapon shop paid with coins earned in play: the purchase takes its price, ownership and
// the selection are stored, the chosen rig plays at once and stands ready at the next launch.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Label.h"
#include "game/shop/ShopSelection.h"
#include "game/shop/WeaponSpecs.h"
#include "game/weapons/AutomaticGunScriptQTV.h"
#include "tests/support/E2eGame.h"

namespace game::test {
namespace {

constexpr const char* kShopPanel = "UI/ShopPanel";
constexpr const char* kBuyButton = "UI/ShopPanel/BuyButton";
constexpr const char* kSelectButton = "UI/ShopPanel/SelectButton";
constexpr const char* kNextWeapon = "UI/ShopPanel/NextButton";
constexpr const char* kNotEnoughCash = "UI/ShopPanel/NotEnoughCash";
constexpr const char* kHandgunRig = "Players/HandgunRig";
constexpr const char* kAutomaticRig = "Players/AutomaticRig";

int PriceOf(E2eGame& game, int weapon) {
    const auto* shop = game.World().FindFirstActive<ShopSelection>();
    return shop->weaponsList[static_cast<size_t>(weapon)]->GetComponent<WeaponSpecs>()->gunPrice;
}

TEST(ShopE2e, EarnedCoinsBuyAndSelectAWeaponThatTheNextLaunchPlays) {
    E2eGame game;
    game.OpenGame();
    const int price = PriceOf(game, 1);
    // Levels played until the balance reaches the second weapon's price.
    for (int level = 0; game.Prefs().GetInt(Constants::totalCoins) < price; ++level) {
        ASSERT_LT(level, 4) << "four levels did not earn " << price << " coins";
        ASSERT_TRUE(game.PlayFromMenu().completed);
        ASSERT_TRUE(game.Tap("UI/CompleteDialog/Panel/NextButton"));
        ASSERT_TRUE(game.AwaitReload());
    }
    const int coins = game.Prefs().GetInt(Constants::totalCoins);

    ASSERT_TRUE(game.Tap("UI/Menu/ShopButton"));
    ASSERT_TRUE(game.Shown(kShopPanel));
    EXPECT_FALSE(game.Shown("UI/Menu"));
    EXPECT_TRUE(game.Shown(kSelectButton)) << "the first weapon is owned from the start";
    EXPECT_FALSE(game.Shown(kBuyButton));

    ASSERT_TRUE(game.Tap(kNextWeapon));
    EXPECT_TRUE(game.Shown(kBuyButton));
    EXPECT_FALSE(game.Shown(kSelectButton));
    EXPECT_EQ(
        game.World().Find("UI/ShopPanel/PriceBar/Price")->GetComponent<engine::Label>()->Text(),
        std::to_string(price) + " $");

    ASSERT_TRUE(game.Tap(kBuyButton));
    EXPECT_EQ(game.Prefs().GetInt(Constants::totalCoins), coins - price);
    EXPECT_EQ(game.Prefs().GetInt("player1"), 1);
    EXPECT_FALSE(game.Shown(kBuyButton));
    EXPECT_FALSE(game.Shown("UI/ShopPanel/PriceBar"));
    ASSERT_TRUE(game.Tap(kSelectButton));
    EXPECT_EQ(game.Prefs().GetInt(Constants::selectedWeapon), 1);
    EXPECT_TRUE(game.Shown(kAutomaticRig));
    EXPECT_FALSE(game.Shown(kHandgunRig));

    // The third weapon costs more than is left: refused, nothing stored, the message goes.
    ASSERT_TRUE(game.Tap(kNextWeapon));
    ASSERT_LT(coins - price, PriceOf(game, 2));
    ASSERT_TRUE(game.Tap(kBuyButton));
    EXPECT_TRUE(game.Shown(kNotEnoughCash));
    EXPECT_EQ(game.Prefs().GetInt(Constants::totalCoins), coins - price);
    EXPECT_EQ(game.Prefs().GetInt("player2"), 0);
    EXPECT_TRUE(game.RunUntil([&] { return !game.Shown(kNotEnoughCash); }, 3.5));
    ASSERT_TRUE(game.Tap("UI/ShopPanel/CloseButton"));
    EXPECT_FALSE(game.Shown(kShopPanel));
    EXPECT_TRUE(game.Shown("UI/Menu"));

    // The chosen rig plays at once, and the next launch stands it on its level again.
    ASSERT_NE(dynamic_cast<AutomaticGunScriptQTV*>(game.Gun()), nullptr);
    ASSERT_TRUE(game.PlayFromMenu().completed) << "the bought rig did not complete a level";
    const int balance = game.Prefs().GetInt(Constants::totalCoins);
    game.Restart();
    game.OpenGame();
    EXPECT_EQ(game.Prefs().GetInt(Constants::selectedWeapon), 1);
    EXPECT_EQ(game.Prefs().GetInt("player1"), 1);
    EXPECT_EQ(game.Prefs().GetInt(Constants::totalCoins), balance);
    ASSERT_TRUE(game.Shown(kAutomaticRig));
    EXPECT_FALSE(game.Shown(kHandgunRig));
    EXPECT_NE(dynamic_cast<AutomaticGunScriptQTV*>(game.Gun()), nullptr);
    const engine::Transform* start = game.ChosenLevel()->Xform().Find("PlayerPosition");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(game.World().Find(kAutomaticRig)->Xform().Position(), start->Position());
}

}  // namespace
}  // namespace game::test
