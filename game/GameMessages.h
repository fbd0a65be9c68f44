#pragma once
// Every message the game's code sends and every operation it calls later (Invoke), each with
// its argument type. Senders and receivers both name these: a receiver registers with
// t.Operation(kBulletFire, &BulletMover::BulletFire), a sender calls
// World().SendMessage(rig, kBulletFire, point), and an argument of the wrong type does not
// compile on either side. Scene data (button bindings, animation events) binds operations by
// the same names as strings.
//
//   message            argument  sent by                         received by
//   kBulletFire        Vec3      GunController (the last shot),  BulletMover (the slow-motion
//                                PlayerProjectileSpawner         bullet rig)
//   kExplosion         -         ProjectileBehaviour (a hit)     BottleExplosion
//   kExplosionBarrel   -         ProjectileBehaviour (a hit)     Explosion (a barrel's blast)
//   kApplyDamage       -         Explosion (to each body it      BottleExplosion, Explosion,
//                                pushes; no receiver is fine)    ExplosiveBarrelScript
//
//   delayed call               on
//   kLoadNextLevel             GameUiController (after the complete dialog's choice)
//   kUpdateBulletSlider        HandgunScriptQTV (a second after the start step)
//   kRemoveProjectile          ProjectileBehaviour (its life time ended)
//   kAddAmmoReward             RewardAnim (once the coin has flown)
//   kDisAbleNotEnoughCash      ShopSelection (hides the "not enough cash" notice)
//   kHideSelectedNotice        ShopSelection (hides the "selected" notice)
//   kInitializeAllBannerAds    AdsManager (the banners' delayed start)

#include "engine/core/Math.h"
#include "engine/scene/Message.h"

namespace game {

inline constexpr engine::Message<engine::Vec3> kBulletFire{"BulletFire"};  ///< the aimed point
inline constexpr engine::Message<> kExplosion{"Explosion"};
inline constexpr engine::Message<> kExplosionBarrel{"ExplosionBarrel"};
inline constexpr engine::Message<> kApplyDamage{"ApplyDamage"};

inline constexpr engine::Message<> kLoadNextLevel{"LoadNextLevel"};
inline constexpr engine::Message<> kUpdateBulletSlider{"updateBulletSlider"};
inline constexpr engine::Message<> kRemoveProjectile{"RemoveProjectile"};
inline constexpr engine::Message<> kAddAmmoReward{"AddAmmoReward"};
inline constexpr engine::Message<> kDisAbleNotEnoughCash{"disAbleNotEnoughCash"};
inline constexpr engine::Message<> kHideSelectedNotice{"hideSelectedNotice"};
inline constexpr engine::Message<> kInitializeAllBannerAds{"Initialize_AllBanner_Ads"};

}  // namespace game
