#pragma once
// The weapon shop: browses the weapons one at a time with their power, stability and price,
// buys the displayed one with coins (the price and the ownership key "player" + index stored
// in the same frame, so the store never holds one without the other), and selects an owned
// weapon as the one to play, whose player rig it activates at scene start. Shows the displayed
// weapon's name, the coin balance, and whether the weapon is the equipped one; a selection is
// confirmed by a short notice. Lives in the game
// scene next to the main menu; its operations are bound to the shop's buttons.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

namespace game {

class WeaponSpecs;

class ShopSelection final : public engine::Component {
public:
    static constexpr const char* kTypeName = "ShopSelection";
    static void Reflect(engine::TypeBuilder<ShopSelection>& t);

    /// The player rigs in weapon order; the same rigs as the level controller's `players`.
    std::vector<engine::WeakRef<engine::GameObject>> ActivePlayerWeaponsList;
    /// The display models in weapon order, each carrying a WeaponSpecs.
    std::vector<engine::WeakRef<engine::GameObject>> weaponsList;
    engine::WeakRef<engine::GameObject> shopListParent;
    /// Hidden while the shop is open.
    std::vector<engine::WeakRef<engine::GameObject>> hideObjects;
    /// Shown only while the shop is open.
    std::vector<engine::WeakRef<engine::GameObject>> activeObjects;
    engine::WeakRef<engine::GameObject> buyButton;
    engine::WeakRef<engine::Label> priceText;
    engine::WeakRef<engine::GameObject> priceBar;
    engine::WeakRef<engine::GameObject> selectbutton;
    /// Price of the displayed weapon in coins, copied from its WeaponSpecs every frame.
    int gunPrice = 0;
    engine::WeakRef<engine::UiImage> PowerBar;
    engine::WeakRef<engine::UiImage> StabilityBar;
    engine::WeakRef<engine::GameObject> notEnoghCash;
    /// The displayed weapon's name.
    engine::WeakRef<engine::Label> weaponNameText;
    /// The coin balance, formatted when it changes.
    engine::WeakRef<engine::Label> balanceText;
    /// The select button's face: "SELECT" for an owned weapon, "EQUIPPED" (and `equippedColor`)
    /// for the one that plays.
    engine::WeakRef<engine::Label> selectLabel;
    engine::WeakRef<engine::UiImage> selectImage;
    engine::Color selectColor{0.22f, 0.84f, 0.77f, 1.0f};
    engine::Color equippedColor{1.0f, 0.69f, 0.125f, 1.0f};
    /// Shown for `noticeSeconds` after a selection.
    engine::WeakRef<engine::GameObject> selectedNotice;
    float noticeSeconds = 1.5f;

    void OnStart() override;
    void OnFrame() override;

    void OpenShop();
    void CloseShop();
    void NextWeapon();
    void PrevWeapon();
    /// Buys the displayed weapon when the balance covers its price; a weapon already owned
    /// is never charged again.
    void BuyPlayer();
    /// Makes the displayed (owned) weapon the played one, its rig standing where the old stood.
    void SelectWeapon();

    /// Index of the displayed weapon.
    int WeaponIndex() const { return weaponIndex_; }
    /// The ownership key of weapon `index` ("player0", ...).
    static std::string OwnershipKey(int index);

private:
    void disAbleNotEnoughCash();
    void hideSelectedNotice();
    /// The name, the select button's face and the balance, each set when it changes.
    void ShowLabels();
    void buyButtonOnOff();
    void PlaySoundNViberation();

    /// Weapons the shop can show: entries of both lists.
    int WeaponCount() const;
    bool IsOwned(int index) const;
    /// The WeaponSpecs of the displayed weapon; null when its model has none.
    WeaponSpecs* DisplayedSpecs() const;
    /// Logs and repairs scene data the shop cannot use (lists of different lengths, models
    /// without specs, negative prices).
    void CheckWeapons();
    /// The stored selection when it names a weapon; otherwise logged, stored as 0 and 0.
    int StoredSelection();
    void Step(int delta);

    int weaponIndex_ = 0;
    std::string playerSelectionPref_ = "player";
    int shownPrice_ = -1;  // the price the label shows, so the label is formatted on change only
    int shownBalance_ = -1;
    int shownNameIndex_ = -1;
    int shownEquipped_ = -1;  // 1 while the face reads "EQUIPPED", 0 for "SELECT"
};

}  // namespace game
