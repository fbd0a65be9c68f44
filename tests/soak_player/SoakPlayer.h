#pragma once
// The soak tests' player: plays the game on and on in one data folder the way the bot plays a
// level (the menu's play button, aim and shoot, then the dialog's next or retry), and writes a
// journal of what it saw: the progress it started from, each completion once it was durable,
// memory samples and every error line. Owned by the soak player's main, one per process.

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/shatter-bot/AimPolicy.h"
#include "app/shatter/GameApp.h"
#include "engine/core/Object.h"

namespace engine {
class InputSystem;
}
namespace game {
class LevelController;
}

namespace soak {

class SoakPlayer final : public shatter::FrameDriver {
public:
    /// Frames between memory samples: a minute of play at 1/60 s.
    static constexpr int64_t kSampleFrames = 60 * 60;

    /// journalFd: where the journal lines go, one write() each, so a kill never tears one.
    /// frames: frames to play before quitting; negative: until killed.
    SoakPlayer(int journalFd, int64_t frames);
    ~SoakPlayer() override;
    SoakPlayer(const SoakPlayer&) = delete;
    SoakPlayer& operator=(const SoakPlayer&) = delete;

    void OnSceneLoaded(engine::World& world) override;
    void BeforeFrame(engine::World& world) override;

private:
    enum class Phase { Menu, Playing, Dialog, Leaving };
    struct Pending {
        uint64_t sequence = 0;  // the store's snapshot holding the completion
        int level = 0;
        int coins = 0;
    };

    /// A freshly loaded game scene: a new round from the menu.
    void StartRound(game::LevelController& controller, engine::InputSystem& input);
    void Play(engine::World& world, engine::InputSystem& input);
    void ReportDurable(engine::World& world);
    void SampleMemory();
    /// Presses and lets go the button at `path` where it is on the screen; false when it is
    /// not shown.
    bool Press(engine::World& world, engine::InputSystem& input, std::string_view path);
    void Journal(std::string_view line) const;

    int journalFd_;
    int64_t frames_;
    int64_t frame_ = 0;
    int logSink_ = 0;
    Phase phase_ = Phase::Menu;
    int64_t phaseFrame_ = 0;  // frame the current phase began
    int64_t gaveUpAt_ = -1;
    bool completed_ = false;
    engine::WeakRef<game::LevelController> controller_;
    std::unique_ptr<bot::AimPolicy> policy_;
    Pending pending_;
    bool hasPending_ = false;
};

}  // namespace soak
