#pragma once
// Plays one level the way a player would and says how it went: a fresh data folder whose
// first-run keys the game writes itself, the level picked by the game's own selection (the
// stored level; a full bonus meter for a bonus level; the test switch for a level the rules
// never pick), then the game scene run headless with the aim policy at the controls.
// Barrels-first play starts past the tutorial (which refuses shots at barrels).

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/shatter-bot/AimPolicy.h"
#include "app/shatter-bot/LevelCatalog.h"
#include "app/shatter/GameApp.h"

namespace game {
class GunController;
}  // namespace game

namespace bot {

struct LevelResult {
    bool selected = false;     ///< the intended level was the one played
    bool dialogShown = false;  ///< the completion or the failure dialog opened
    bool completed = false;    ///< the completion dialog opened
    bool solved = false;       ///< completed with every bottle broken
    int bulletsUsed = 0;       ///< on bottles: shots at barrels are not counted
    int barrelShots = 0;       ///< shots at barrels (barrels-first play)
    int budget = 0;            ///< bullets the level gives
    int bottles = 0;
    int bottlesBroken = 0;
    int stars = 0;
    int64_t frames = 0;  ///< until the level's dialog opened (or the run stopped)
    /// Error lines logged while the level loaded and played that name its file or object.
    std::vector<std::string> errors;
};

struct CheckOptions {
    std::filesystem::path assetsDir;
    uint64_t seed = 1;
    int64_t maxFrames = 60 * 180;  ///< a level not over by then is not solved
    std::filesystem::path record;  ///< record the play (a --replay file); empty: none
    /// Play as a player past the tutorial who sets off every barrel first: the bullets spent
    /// on barrels are added to the level's bullets and not counted against its budget.
    bool barrelsFirst = false;
    /// The screen the headless run lays its UI out on, in pixels (its aspect: 4:3 to 21:9).
    std::array<float, 2> screen{1920.0f, 1080.0f};
};

class LevelCheck final : public shatter::FrameDriver {
public:
    LevelCheck(LevelEntry entry, CheckOptions options);

    LevelResult Run();

    void OnSceneLoaded(engine::World& world) override;
    void BeforeFrame(engine::World& world) override;

private:
    /// Sets the level controller choosing again (its choice happens as it is enabled).
    void Rechoose(engine::World& world);
    void Finish(engine::World& world);

    LevelEntry entry_;
    CheckOptions options_;
    LevelResult result_;
    std::unique_ptr<AimPolicy> policy_;
    /// Guns whose start waits for the re-chosen level's (see Rechoose).
    std::vector<engine::WeakRef<game::GunController>> heldGuns_;
    int64_t frame_ = 0;
    int64_t playPressedAt_ = -1;
    int64_t dialogAt_ = -1;
    int64_t gaveUpAt_ = -1;
    int extraBullets_ = 0;      ///< added to the level's bullets for the shots at barrels
    bool brokeUnshot_ = false;  ///< a bottle broke before the first shot (reported once)
};

}  // namespace bot
