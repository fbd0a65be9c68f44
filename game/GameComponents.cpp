#include "game/GameComponents.h"

#include "engine/scene/TypeRegistry.h"
#include "game/ads/AdmobEvent.h"
#include "game/ads/AdsManager.h"
#include "game/ads/OrvanAdsEventListener.h"
#include "game/level/CoinCounterStep.h"
#include "game/level/GameSprites.h"
#include "game/level/GameUiController.h"
#include "game/level/LevelController.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelProgressBar.h"
#include "game/level/MenuUiController.h"
#include "game/level/RewardCalculation.h"
#include "game/services/FireBaseManager.h"
#include "game/services/InAppReviewManager.h"
#include "game/shop/GameSetting.h"
#include "game/shop/ShopSelection.h"
#include "game/shop/WeaponSpecs.h"
#include "game/state/Constants.h"
#include "game/state/GamePreferances.h"
#include "game/state/SoundManager.h"
#include "game/weapons/AutomaticGunScriptQTV.h"
#include "game/weapons/BulletFlight.h"
#include "game/weapons/BulletMover.h"
#include "game/weapons/CrosshairFeedback.h"
#include "game/weapons/GunController.h"
#include "game/weapons/HandgunScriptQTV.h"
#include "game/weapons/RotatBullet.h"
#include "game/weapons/SmoothMouseLook.h"
#include "game/weapons/TutorialToShoot.h"
#include "game/world/AddRewardCollision.h"
#include "game/world/BlastShake.h"
#include "game/world/BottleExplosion.h"
#include "game/world/Explosion.h"
#include "game/world/ExplosiveBarrelScript.h"
#include "game/world/HitEffects.h"
#include "game/world/LookAtCamera.h"
#include "game/world/PlayRandomAudioClip.h"
#include "game/world/PlayerProjectileSpawner.h"
#include "game/world/ProjectileBehaviour.h"
#include "game/world/RandomRotate.h"
#include "game/world/RemoveGameObject.h"
#include "game/world/RewardAnim.h"
#include "game/world/SetBounds.h"
#include "game/world/ShatterBurst.h"

namespace game {

void RegisterGameComponents(engine::TypeRegistry& types) {
    GameSprites::Register();
    types.Register<Constants>();
    types.Register<GamePreferances>();
    types.Register<SoundManager>();
    types.Register<LevelController>();
    types.Register<LevelInfo>();
    types.Register<GameUiController>();
    types.Register<CoinCounterStep>();
    types.Register<RewardCalculation>();
    types.Register<MenuUiController>();
    types.Register<LevelProgressBar>();
    types.Register<BottleExplosion>();
    types.Register<RewardAnim>();
    types.Register<AdsManager>();
    types.Register<AdmobEvent>();
    types.Register<OrvanAdsEventListener>();
    types.Register<FireBaseManager>();
    types.Register<InAppReviewManager>();
    types.Register<SmoothMouseLook>();
    types.Register<TutorialToShoot>();
    types.Register<WeaponSpecs>();
    types.Register<ShopSelection>();
    types.Register<ProjectileBehaviour>();
    types.Register<PlayerProjectileSpawner>();
    types.Register<GunController>();
    types.Register<HandgunScriptQTV>();
    types.Register<AutomaticGunScriptQTV>();
    types.Register<AddRewardCollision>();
    types.Register<ShatterBurst>();
    types.Register<HitEffects>();
    types.Register<BlastShake>();
    types.Register<CrosshairFeedback>();
    types.Register<BulletFlight>();
    types.Register<BulletMover>();
    types.Register<RotatBullet>();
    types.Register<RemoveGameObject>();
    types.Register<RandomRotate>();
    types.Register<LookAtCamera>();
    types.Register<PlayRandomAudioClip>();
    types.Register<GameSetting>();
    types.Register<Explosion>();
    types.Register<ExplosiveBarrelScript>();
    types.Register<SetBounds>();
}

}  // namespace game
