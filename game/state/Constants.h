#pragma once
// The settings-store keys of the game and the counters that the parts of one level share.
// Both are static: the keys never change, and the counters live for the whole process and
// survive scene reloads, each reset only by the component that owns it when it starts in the
// reloaded scene. The class is a component only so that scene data may hold it.

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class Constants final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Constants";

    // ---- settings-store keys (their texts are what stored files hold) ----
    static constexpr std::string_view preferancesSet = "preferancesSet";
    static constexpr std::string_view isTutorialFinish = "isTutorialFinish";
    static constexpr std::string_view startShooting = "startShooting";
    static constexpr std::string_view gamePlayTimes = "gamePlayTimes";
    static constexpr std::string_view totalCoins = "totalCoins";
    static constexpr std::string_view currentLevel = "CurrentLevel";
    static constexpr std::string_view randomLevel = "randomLevel";
    static constexpr std::string_view bonusValue = "bonusValue";
    static constexpr std::string_view selectedWeapon = "selectedWeapon";
    static constexpr std::string_view soundsPref = "soundsPref";
    static constexpr std::string_view musicPref = "musicPref";
    static constexpr std::string_view vibrationPref = "vibrationPref";
    static constexpr std::string_view Senstivity = "Senstivity";
    static constexpr std::string_view player0 = "player0";
    static constexpr std::string_view player1 = "player1";
    static constexpr std::string_view player2 = "player2";
    static constexpr std::string_view GDPRPolicy = "GDPRPolicy";

    // ---- per-level counters shared across the level's components ----
    static inline int totalTargets = 0;
    static inline int targetHitCounter = 0;
    static inline int totalBulletsInLevel = 9;
    static inline int totalBulletUsedInLevel = 0;
    static inline int currentLevelScore = 0;
    static inline bool bollteIsMovingOrNot = false;
    static inline bool isGameComplete = false;
    static inline bool isGameFail = false;
    static inline bool getBonus = false;

    /// Puts every counter back to its value at process start (a test that plays as a fresh
    /// process would).
    static void ResetToProcessStart();
};

}  // namespace game
