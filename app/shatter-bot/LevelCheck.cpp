#include "app/shatter-bot/LevelCheck.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "app/shatter/SettingsCommands.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/level/LevelController.h"
#include "game/level/LevelInfo.h"
#include "game/level/RewardCalculation.h"
#include "game/state/Constants.h"
#include "game/weapons/GunController.h"
#include "game/world/Explosion.h"
#include "game/world/ExplosiveBarrelScript.h"

namespace bot {
namespace {

constexpr const char* kScene = "Game";
constexpr const char* kPlayButton = "UI/Menu/PlayButton";
constexpr const char* kCompleteDialog = "UI/CompleteDialog";
constexpr const char* kFailDialog = "UI/FailDialog";
/// Frames after the dialog opens before the run ends (the coins and stars are in by then).
constexpr int64_t kFramesAfterDialog = 10;
/// Frames after the policy gave up for the game to fail the level by itself.
constexpr int64_t kFramesAfterGivingUp = 60 * 12;
/// Re-choices allowed to land on one bonus level (the pick among them is random).
constexpr int kBonusDraws = 200;
/// Bullets added to a barrels-first level per barrel, for the shots at barrels (a miss
/// included); the check counts only those fired at bottles against the budget.
constexpr int kBulletsPerBarrel = 3;

std::filesystem::path FreshDataDir() {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("shatter-bot-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    return dir;
}

/// Whether the log line names `name` as a whole file stem or object path: "Levels/Level1" is
/// not named by a line about "Levels/Level12".
bool Names(const std::string& line, const std::string& name) {
    for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
        const size_t end = at + name.size();
        if (end == line.size() || !std::isalnum(static_cast<unsigned char>(line[end]))) {
            return true;
        }
    }
    return false;
}

}  // namespace

LevelCheck::LevelCheck(LevelEntry entry, CheckOptions options)
    : entry_(std::move(entry)), options_(std::move(options)) {}

LevelResult LevelCheck::Run() {
    result_ = {};
    const std::filesystem::path dataDir = FreshDataDir();
    engine::LogCapture log;
    shatter::AppOptions app;
    app.headless = true;
    app.scene = kScene;
    app.assetsDir = options_.assetsDir;
    app.dataDir = dataDir;
    app.seed = options_.seed;
    // The first run writes the game's first-run keys; the level is then picked through them.
    app.frames = 1;
    game::Constants::ResetToProcessStart();
    shatter::RunGame(app);
    {
        engine::SettingsStore prefs(shatter::SettingsFile(dataDir));
        if (entry_.kind == LevelEntry::Kind::Bonus) {
            prefs.SetFloat(game::Constants::bonusValue, 1.0f);
        } else if (entry_.reachable) {
            prefs.SetInt(game::Constants::currentLevel, entry_.index);
        }
        if (options_.barrelsFirst) {
            prefs.SetInt(game::Constants::isTutorialFinish, 1);
            prefs.SetInt(game::Constants::startShooting, 1);
        }
    }
    app.frames = options_.maxFrames;
    app.recordFile = options_.record;
    game::Constants::ResetToProcessStart();
    policy_.reset();
    heldGuns_.clear();
    frame_ = 0;
    playPressedAt_ = dialogAt_ = gaveUpAt_ = -1;
    extraBullets_ = 0;
    brokeUnshot_ = false;
    shatter::RunGame(app, this);
    std::filesystem::remove_all(dataDir);

    // Content errors name their file and object; keep those about this level, once each (the
    // first-run pass loads the same scene).
    const std::string stem = std::filesystem::path(entry_.file).stem().string();
    for (const std::string& line : log.Texts(engine::LogLevel::Error)) {
        if ((Names(line, stem) || Names(line, entry_.objectPath)) &&
            std::find(result_.errors.begin(), result_.errors.end(), line) == result_.errors.end()) {
            result_.errors.push_back(line);
        }
    }
    return result_;
}

void LevelCheck::Rechoose(engine::World& world) {
    auto* controller = world.FindFirstActive<game::LevelController>();
    if (!controller) {
        return;
    }
    if (engine::GameObject* chosen = controller->ChosenLevel()) {
        chosen->SetActive(false);
    }
    controller->SetEnabled(false);
    controller->SetEnabled(true);
    // The level chosen now would start after the guns, which take the budget at their start:
    // hold the guns back until the first frame has run the level's start.
    for (const auto& rig : controller->players) {
        std::vector<game::GunController*> guns;
        if (const engine::GameObject* object = rig.Get()) {
            object->GetComponentsInChildren(guns, true);
        }
        for (game::GunController* gun : guns) {
            if (gun->IsEnabled()) {
                gun->SetEnabled(false);
                heldGuns_.emplace_back(gun);
            }
        }
    }
}

void LevelCheck::OnSceneLoaded(engine::World& world) {
    world.Require<engine::UiSystem>().SetFallbackScreenSize(
        {options_.screen[0], options_.screen[1]});
    auto* controller = world.FindFirstActive<game::LevelController>();
    engine::GameObject* wanted = nullptr;
    if (controller) {
        const auto& list =
            entry_.kind == LevelEntry::Kind::Bonus ? controller->BonusLevels : controller->levels;
        if (entry_.index < static_cast<int>(list.size())) {
            wanted = list[static_cast<size_t>(entry_.index)].Get();
        }
    }
    if (controller && wanted && !entry_.reachable) {
        controller->testLevel = true;
        controller->testedLevel = entry_.index;
        Rechoose(world);
    }
    for (int draw = 0; controller && wanted && entry_.kind == LevelEntry::Kind::Bonus &&
                       controller->ChosenLevel() != wanted && draw < kBonusDraws;
         ++draw) {
        Rechoose(world);
    }
    result_.selected = controller && wanted && controller->ChosenLevel() == wanted;
    if (!result_.selected) {
        world.Quit();
        return;
    }
    if (auto* info = wanted->GetComponent<game::LevelInfo>(); info && options_.barrelsFirst) {
        std::vector<game::Explosion*> blasts;
        std::vector<game::ExplosiveBarrelScript*> fuel;
        wanted->GetComponentsInChildren(blasts, false);
        wanted->GetComponentsInChildren(fuel, false);
        extraBullets_ = kBulletsPerBarrel * static_cast<int>(blasts.size() + fuel.size());
        info->BulletsInLevel += extraBullets_;
    }
    policy_ = std::make_unique<AimPolicy>(*wanted, options_.barrelsFirst);
    world.Require<engine::InputSystem>().Play(engine::InputScript());
}

void LevelCheck::BeforeFrame(engine::World& world) {
    ++frame_;
    engine::InputSystem& input = world.Require<engine::InputSystem>();
    if (!input.Script()) {
        return;
    }
    if (frame_ == 2) {
        for (const auto& gun : heldGuns_) {
            if (game::GunController* g = gun.Get()) {
                g->SetEnabled(true);
            }
        }
        heldGuns_.clear();
        result_.budget = game::Constants::totalBulletsInLevel - extraBullets_;
        result_.bottles = game::Constants::totalTargets;
    }
    // The menu's play button, pressed and let go where it is on the screen.
    if (playPressedAt_ < 0 && frame_ >= 2) {
        const engine::GameObject* button = world.Find(kPlayButton);
        const auto* rect = button ? button->GetComponent<engine::UiRect>() : nullptr;
        if (rect && rect->ScreenBox().Size().x > 0.0f) {
            const engine::Vec2 at = rect->ScreenBox().Center();
            const int64_t now = input.ScriptFrame();
            input.Script()->Pointer(now, engine::InputScript::Kind::PointerDown, at);
            input.Script()->Pointer(now + 1, engine::InputScript::Kind::PointerUp, at);
            playPressedAt_ = frame_;
        }
        return;
    }
    if (playPressedAt_ < 0 || frame_ < playPressedAt_ + 5) {
        return;
    }
    if (dialogAt_ < 0 && (world.Find(kCompleteDialog) || world.Find(kFailDialog))) {
        dialogAt_ = frame_;
        result_.frames = frame_;
        result_.dialogShown = true;
        result_.completed = world.Find(kCompleteDialog) != nullptr;
    }
    if (dialogAt_ >= 0) {
        if (frame_ >= dialogAt_ + kFramesAfterDialog) {
            Finish(world);
        }
        return;
    }
    // A bottle that breaks before the first shot stood on nothing, or on the floor.
    if (policy_->Shots() == 0 && !brokeUnshot_ && game::Constants::targetHitCounter > 0) {
        brokeUnshot_ = true;
        engine::Log::ErrorF(
            "{}: {} bottle(s) broke before the first shot; check what they stand on",
            entry_.objectPath, game::Constants::targetHitCounter);
    }
    policy_->Step(world, input);
    if (policy_->GaveUp() && gaveUpAt_ < 0) {
        gaveUpAt_ = frame_;
    }
    if ((gaveUpAt_ >= 0 && frame_ >= gaveUpAt_ + kFramesAfterGivingUp) ||
        frame_ + 1 >= options_.maxFrames) {
        result_.frames = frame_;
        Finish(world);
    }
}

void LevelCheck::Finish(engine::World& world) {
    result_.barrelShots = policy_ ? policy_->BarrelBullets() : 0;
    result_.bulletsUsed = game::Constants::totalBulletUsedInLevel - result_.barrelShots;
    result_.bottlesBroken = game::Constants::targetHitCounter;
    result_.solved = result_.completed && result_.bottles > 0 &&
                     result_.bottlesBroken >= result_.bottles &&
                     result_.bulletsUsed <= result_.budget;
    if (const auto* rewards = world.FindFirstActive<game::RewardCalculation>()) {
        for (const auto& star : rewards->levelCompleteStars) {
            result_.stars += star && star->ActiveSelf() ? 1 : 0;
        }
    }
    world.Quit();
}

}  // namespace bot
