#include "game/shop/ShopSelection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/GameMessages.h"
#include "game/shop/WeaponSpecs.h"
#include "game/state/Constants.h"
#include "game/state/Haptics.h"
#include "game/state/Prefs.h"
#include "game/state/SoundManager.h"

namespace game {
namespace {

// An empty reference is skipped, so scene objects left unassigned do not stop the rest of an
// operation.
void Show(const engine::WeakRef<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(visible);
    }
}

// An index outside the list is ignored, which covers index 0 on an empty list and lists of
// different lengths.
void ShowEntry(const std::vector<engine::WeakRef<engine::GameObject>>& list, int index,
               bool visible) {
    if (index >= 0 && index < static_cast<int>(list.size())) {
        Show(list[static_cast<size_t>(index)], visible);
    }
}

}  // namespace

void ShopSelection::Reflect(engine::TypeBuilder<ShopSelection>& t) {
    t.Field("ActivePlayerWeaponsList", &ShopSelection::ActivePlayerWeaponsList);
    t.Field("weaponsList", &ShopSelection::weaponsList);
    t.Field("shopListParent", &ShopSelection::shopListParent);
    t.Field("hideObjects", &ShopSelection::hideObjects);
    t.Field("activeObjects", &ShopSelection::activeObjects);
    t.Field("buyButton", &ShopSelection::buyButton);
    t.Field("priceText", &ShopSelection::priceText);
    t.Field("priceBar", &ShopSelection::priceBar);
    t.Field("selectbutton", &ShopSelection::selectbutton);
    t.Field("gunPrice", &ShopSelection::gunPrice);
    t.Field("PowerBar", &ShopSelection::PowerBar);
    t.Field("StabilityBar", &ShopSelection::StabilityBar);
    t.Field("notEnoghCash", &ShopSelection::notEnoghCash);
    t.Field("weaponNameText", &ShopSelection::weaponNameText);
    t.Field("balanceText", &ShopSelection::balanceText);
    t.Field("selectLabel", &ShopSelection::selectLabel);
    t.Field("selectImage", &ShopSelection::selectImage);
    t.Field("selectColor", &ShopSelection::selectColor);
    t.Field("equippedColor", &ShopSelection::equippedColor);
    t.Field("selectedNotice", &ShopSelection::selectedNotice);
    t.Field("noticeSeconds", &ShopSelection::noticeSeconds);
    t.Operation("OpenShop", &ShopSelection::OpenShop);
    t.Operation("CloseShop", &ShopSelection::CloseShop);
    t.Operation("NextWeapon", &ShopSelection::NextWeapon);
    t.Operation("PrevWeapon", &ShopSelection::PrevWeapon);
    t.Operation("BuyPlayer", &ShopSelection::BuyPlayer);
    t.Operation("SelectWeapon", &ShopSelection::SelectWeapon);
    t.Operation(kDisAbleNotEnoughCash, &ShopSelection::disAbleNotEnoughCash);
    t.Operation(kHideSelectedNotice, &ShopSelection::hideSelectedNotice);
}

// The key depends on the weapon's position in the lists. Reordering or inserting weapons would
// therefore move existing purchases to other weapons; new ones belong at the end.
std::string ShopSelection::OwnershipKey(int index) {
    return "player" + std::to_string(index);
}

// ---------------------------------------------------------------- start and every frame

void ShopSelection::OnStart() {
    // Comes first so that negative prices are already 0 when the first frame shows them.
    CheckWeapons();
    engine::SettingsStore& prefs = Prefs(*this);
    if (!prefs.HasKey(Constants::selectedWeapon)) {
        prefs.SetInt(Constants::selectedWeapon, 0);
    }
    // Browsing starts at the equipped weapon, and the stored value is validated before it is used
    // as an index.
    weaponIndex_ = StoredSelection();
    // Exactly one rig plays: the selected one. The scene data keeps the first rig active so
    // that the scene works without a shop, so the others are switched off here.
    for (size_t i = 0; i < ActivePlayerWeaponsList.size(); ++i) {
        if (static_cast<int>(i) != weaponIndex_) {
            Show(ActivePlayerWeaponsList[i], false);
        }
    }
    // With weapon 2 of 4 selected, the loop switches off rigs 0, 1 and 3, and this line switches
    // on rig 2.
    ShowEntry(ActivePlayerWeaponsList, weaponIndex_, true);
}

void ShopSelection::OnFrame() {
    // Runs before the early return, so the name, balance and select button stay current for a
    // model without WeaponSpecs.
    ShowLabels();
    const WeaponSpecs* specs = DisplayedSpecs();
    if (!specs) {
        return;
    }
    if (engine::UiImage* bar = StabilityBar.Get()) {
        bar->SetFillAmount(specs->stability);
    }
    if (engine::UiImage* bar = PowerBar.Get()) {
        bar->SetFillAmount(specs->power);
    }
    // shownPrice_ starts at -1, which no price equals after CheckWeapons, so the first frame with
    // specs writes the label.
    if (specs->gunPrice != shownPrice_) {
        if (engine::Label* label = priceText.Get()) {
            label->SetText(std::to_string(specs->gunPrice) + " $");
        }
        shownPrice_ = specs->gunPrice;
    }
    gunPrice = specs->gunPrice;
}

void ShopSelection::ShowLabels() {
    const int balance = Prefs(*this).GetInt(Constants::totalCoins);
    if (balance != shownBalance_) {
        if (engine::Label* label = balanceText.Get()) {
            label->SetText(std::to_string(balance));
        }
        shownBalance_ = balance;
    }
    // The initial -1 is no valid index, so the first call fills in the name. A model without specs
    // gets an empty name, not the previous weapon's.
    if (weaponIndex_ != shownNameIndex_) {
        const WeaponSpecs* specs = DisplayedSpecs();
        if (engine::Label* label = weaponNameText.Get()) {
            label->SetText(specs ? specs->displayName : std::string());
        }
        shownNameIndex_ = weaponIndex_;
    }
    // Compares the stored selection with the weapon on display, so browsing alone changes the
    // face: with weapon 1 equipped, stepping to weapon 2 gives 0 and "SELECT". The cached -1
    // matches neither state and forces the first update.
    const int equipped = Prefs(*this).GetInt(Constants::selectedWeapon) == weaponIndex_ ? 1 : 0;
    if (equipped != shownEquipped_) {
        if (engine::Label* label = selectLabel.Get()) {
            label->SetText(equipped == 1 ? "EQUIPPED" : "SELECT");
        }
        if (engine::UiImage* image = selectImage.Get()) {
            image->SetColor(equipped == 1 ? equippedColor : selectColor);
        }
        shownEquipped_ = equipped;
    }
}

// ---------------------------------------------------------------- browsing

void ShopSelection::OpenShop() {
    Show(shopListParent, true);
    for (const auto& object : hideObjects) {
        Show(object, false);
    }
    for (const auto& object : activeObjects) {
        Show(object, true);
    }
    // weaponIndex_ survives CloseShop, so the shop reopens on the weapon last browsed, which need
    // not be the equipped one.
    ShowEntry(weaponsList, weaponIndex_, true);
    buyButtonOnOff();
    PlaySoundNViberation();
}

void ShopSelection::CloseShop() {
    Show(shopListParent, false);
    for (const auto& object : hideObjects) {
        Show(object, true);
    }
    for (const auto& object : activeObjects) {
        Show(object, false);
    }
    PlaySoundNViberation();
}

void ShopSelection::NextWeapon() {
    Step(1);
}

void ShopSelection::PrevWeapon() {
    Step(-1);
}

void ShopSelection::Step(int delta) {
    const int count = WeaponCount();
    if (count == 0) {
        return;
    }
    // The old model is hidden while weaponIndex_ still names it; after the next line its index is
    // gone.
    ShowEntry(weaponsList, weaponIndex_, false);
    // Adding count keeps the left side non-negative, since % in C++ keeps the sign of its left
    // operand. With 4 weapons, going back from 0 gives (0 - 1 + 4) % 4 = 3, and going on from 3
    // gives (3 + 1 + 4) % 4 = 0.
    weaponIndex_ = (weaponIndex_ + delta + count) % count;
    ShowEntry(weaponsList, weaponIndex_, true);
    PlaySoundNViberation();
    buyButtonOnOff();
}

// The buy button with its price bar and the select button exclude each other, both decided by the
// stored ownership key.
void ShopSelection::buyButtonOnOff() {
    playerSelectionPref_ = OwnershipKey(weaponIndex_);
    const bool owned = IsOwned(weaponIndex_);
    Show(buyButton, !owned);
    Show(priceBar, !owned);
    Show(selectbutton, owned);
}

// ---------------------------------------------------------------- buying and selecting

void ShopSelection::BuyPlayer() {
    const WeaponSpecs* specs = DisplayedSpecs();
    if (specs && !IsOwned(weaponIndex_)) {
        // The price of the weapon on display now: a browse and a buy in one frame must not
        // charge the price copied for the weapon shown before.
        const int price = std::max(specs->gunPrice, 0);
        engine::SettingsStore& prefs = Prefs(*this);
        const int balance = prefs.GetInt(Constants::totalCoins);
        if (balance < price) {
            Show(notEnoghCash, true);
            Invoke(kDisAbleNotEnoughCash, 3.0f);
        } else {
            // Both keys change in this frame, so they reach the disk in one snapshot: no
            // crash can leave the weapon owned for free or the coins gone without it.
            prefs.SetInt(Constants::totalCoins, balance - price);
            prefs.SetInt(OwnershipKey(weaponIndex_), 1);
            buyButtonOnOff();
        }
    }
    PlaySoundNViberation();
}

void ShopSelection::disAbleNotEnoughCash() {
    Show(notEnoghCash, false);
}

void ShopSelection::hideSelectedNotice() {
    Show(selectedNotice, false);
}

void ShopSelection::SelectWeapon() {
    if (!IsOwned(weaponIndex_) ||
        weaponIndex_ >= static_cast<int>(ActivePlayerWeaponsList.size())) {
        // Its button shows only for an owned weapon; any other way here must not hand out
        // an unpaid weapon.
        engine::Log::ErrorF("{}: ShopSelection: weapon {} is not owned; nothing is selected",
                            Owner().Path(), weaponIndex_);
        return;
    }
    const int previous = StoredSelection();
    engine::GameObject* oldRig = ActivePlayerWeaponsList[static_cast<size_t>(previous)].Get();
    engine::GameObject* newRig = ActivePlayerWeaponsList[static_cast<size_t>(weaponIndex_)].Get();
    if (oldRig) {
        oldRig->SetActive(false);
    }
    if (oldRig && newRig) {
        newRig->Xform().SetPosition(oldRig->Xform().Position());
        newRig->Xform().SetRotation(oldRig->Xform().Rotation());
    }
    engine::Log::Info(std::to_string(previous));
    Prefs(*this).SetInt(Constants::selectedWeapon, weaponIndex_);
    if (newRig) {
        newRig->SetActive(true);
    }
    ShowLabels();
    Show(selectedNotice, true);
    CancelInvoke(kHideSelectedNotice);
    Invoke(kHideSelectedNotice, noticeSeconds);
    PlaySoundNViberation();
}

void ShopSelection::PlaySoundNViberation() {
    if (SoundManager* sounds = SoundManager::instance.GetOrLog("SoundManager.instance")) {
        sounds->PlayClickSound();
    }
    // Uses the settings panel's rule that only a stored 1 means on, and is independent of whether
    // a SoundManager exists.
    if (Prefs(*this).GetInt(Constants::vibrationPref) == 1) {
        PlayHaptic(World(), HapticPreset::Selection);
    }
}

// ---------------------------------------------------------------- helpers

int ShopSelection::WeaponCount() const {
    // The shorter list decides, since a weapon needs both a rig and a model: 5 rigs and 4 models
    // give 4 weapons, indices 0 to 3.
    return static_cast<int>(std::min(ActivePlayerWeaponsList.size(), weaponsList.size()));
}

bool ShopSelection::IsOwned(int index) const {
    // Only exactly 1 counts: a hand-edited 2 or -1 is not ownership.
    return Prefs(*this).GetInt(OwnershipKey(index)) == 1;
}

// Looked up anew on each call, so the result follows weaponIndex_ and a model that is gone yields
// null.
WeaponSpecs* ShopSelection::DisplayedSpecs() const {
    if (weaponIndex_ < 0 || weaponIndex_ >= static_cast<int>(weaponsList.size())) {
        return nullptr;
    }
    engine::GameObject* model = weaponsList[static_cast<size_t>(weaponIndex_)].Get();
    return model ? model->GetComponent<WeaponSpecs>() : nullptr;
}

void ShopSelection::CheckWeapons() {
    if (ActivePlayerWeaponsList.size() != weaponsList.size()) {
        engine::Log::ErrorF(
            "{}: ShopSelection: fields \"ActivePlayerWeaponsList\" ({} rigs) and "
            "\"weaponsList\" ({} models) differ; the shop offers {} weapons",
            Owner().Path(), ActivePlayerWeaponsList.size(), weaponsList.size(), WeaponCount());
    }
    // Entries without specs are only reported and stay in the list, because removing one would
    // shift the indices that the rigs and ownership keys share.
    for (size_t i = 0; i < weaponsList.size(); ++i) {
        engine::GameObject* model = weaponsList[i].Get();
        WeaponSpecs* specs = model ? model->GetComponent<WeaponSpecs>() : nullptr;
        if (!specs) {
            engine::Log::ErrorF(
                "{}: ShopSelection: field \"weaponsList\"[{}] has no WeaponSpecs; its "
                "figures are not shown and it cannot be bought",
                Owner().Path(), i);
        } else if (specs->gunPrice < 0) {
            engine::Log::ErrorF("{}: WeaponSpecs: field \"gunPrice\" is {}; using 0", model->Path(),
                                specs->gunPrice);
            // Written into the component itself, so OnFrame and BuyPlayer both read the repaired
            // price.
            specs->gunPrice = 0;
        }
    }
}

int ShopSelection::StoredSelection() {
    engine::SettingsStore& prefs = Prefs(*this);
    const int stored = prefs.GetInt(Constants::selectedWeapon);
    if (stored >= 0 && stored < WeaponCount()) {
        return stored;
    }
    engine::Log::ErrorF(
        "{}: ShopSelection: stored \"selectedWeapon\" {} names no weapon ({} weapons); "
        "using weapon 0",
        Owner().Path(), stored, WeaponCount());
    // Writing the fallback back means the same bad value is not reported again on the next read.
    // With no weapons at all, 0 is still returned, so callers that index a list must know it is
    // not empty.
    prefs.SetInt(Constants::selectedWeapon, 0);
    return 0;
}

}  // namespace game
