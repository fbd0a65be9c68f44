#include "tests/soak_player/SoakPlayer.h"

#include <unistd.h>

#include <fstream>
#include <string>

#include <fmt/core.h>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiRect.h"
#include "game/level/LevelController.h"
#include "game/state/Constants.h"

namespace soak {
namespace {

constexpr const char* kPlayButton = "UI/Menu/PlayButton";
constexpr const char* kCompleteDialog = "UI/CompleteDialog";
constexpr const char* kFailDialog = "UI/FailDialog";
constexpr const char* kNextButton = "UI/CompleteDialog/Panel/NextButton";
constexpr const char* kRetryButton = "UI/FailDialog/Panel/Retry";
constexpr const char* kPauseButton = "UI/HUD/PauseButton";
constexpr const char* kHomeButton = "UI/PauseDialog/Panel/Home";
/// The store review card, which comes up over everything and waits to be closed.
constexpr const char* kReviewCard = "ReviewCard";
constexpr const char* kReviewClose = "ReviewCard/Card/Close";
/// Frames a dialog is left open before its button is pressed (the coins are in by then).
constexpr int64_t kDialogFrames = 10;
/// Frames between presses while a press has not taken the game anywhere yet.
constexpr int64_t kPressAgainFrames = 60;
/// Frames after the aim gave up for the game to fail the level itself, before going home.
constexpr int64_t kFramesAfterGivingUp = 60 * 12;
/// A level still running after this long is stuck: an error in the journal.
constexpr int64_t kStuckFrames = 60 * 60 * 5;

// VmRSS and VmHWM of this process, in KiB.
std::pair<long, long> ReadMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    long rss = 0;
    long hwm = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            rss = std::stol(line.substr(6));
        } else if (line.rfind("VmHWM:", 0) == 0) {
            hwm = std::stol(line.substr(6));
        }
    }
    return {rss, hwm};
}

}  // namespace

SoakPlayer::SoakPlayer(int journalFd, int64_t frames) : journalFd_(journalFd), frames_(frames) {
    logSink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) {
            Journal(fmt::format("error {}", line));
        }
    });
}

SoakPlayer::~SoakPlayer() {
    engine::Log::RemoveSink(logSink_);
}

void SoakPlayer::OnSceneLoaded(engine::World& world) {
    const auto& store = *world.Service<engine::SettingsStore>();
    Journal(fmt::format("start {} {}", store.GetInt(game::Constants::currentLevel),
                        store.GetInt(game::Constants::totalCoins)));
    world.Service<engine::InputSystem>()->Play(engine::InputScript());
    SampleMemory();
}

void SoakPlayer::BeforeFrame(engine::World& world) {
    ++frame_;
    if (frames_ >= 0 && frame_ >= frames_) {
        SampleMemory();
        world.Quit();
        return;
    }
    if (frame_ % kSampleFrames == 0) {
        SampleMemory();
    }
    ReportDurable(world);
    auto* input = world.Service<engine::InputSystem>();
    if (!input || !input->Script()) {
        return;
    }
    // Every way out of a level reloads the scene: a new controller is a new round.
    if (!controller_.Get()) {
        auto* controller = world.FindFirstActive<game::LevelController>();
        if (!controller || !controller->ChosenLevel()) {
            return;
        }
        StartRound(*controller, *input);
    }
    if (world.Find(kReviewCard)) {
        // A player closes the card first; the game behind it takes no press meanwhile.
        if (frame_ % kPressAgainFrames == 0) {
            Press(world, *input, kReviewClose);
        }
        return;
    }
    Play(world, *input);
}

void SoakPlayer::StartRound(game::LevelController& controller, engine::InputSystem& input) {
    controller_ = &controller;
    // Each round's actions go into a new script, so that hours of play do not pile them up.
    if (input.IsScriptFinished()) {
        input.Play(engine::InputScript());
    }
    policy_ = std::make_unique<bot::AimPolicy>(*controller.ChosenLevel());
    phase_ = Phase::Menu;
    phaseFrame_ = frame_;
    gaveUpAt_ = -1;
    completed_ = false;
}

void SoakPlayer::Play(engine::World& world, engine::InputSystem& input) {
    const int64_t inPhase = frame_ - phaseFrame_;
    switch (phase_) {
        case Phase::Menu:
            if (inPhase % kPressAgainFrames == 1 && Press(world, input, kPlayButton)) {
                phase_ = Phase::Playing;
                phaseFrame_ = frame_;
            }
            return;
        case Phase::Playing:
            if (inPhase < 5) {
                return;
            }
            if (world.Find(kCompleteDialog) || world.Find(kFailDialog)) {
                completed_ = world.Find(kCompleteDialog) != nullptr;
                phase_ = Phase::Dialog;
                phaseFrame_ = frame_;
                if (completed_) {
                    // The level was advanced and paid in the frame that opened the dialog.
                    const auto& store = *world.Service<engine::SettingsStore>();
                    pending_ = {store.SnapshotSequence(),
                                store.GetInt(game::Constants::currentLevel),
                                store.GetInt(game::Constants::totalCoins)};
                    hasPending_ = true;
                }
                Journal(fmt::format("{} {}", completed_ ? "completed" : "failed", inPhase));
                if (completed_) {
                    Journal(fmt::format("reached {} {}", pending_.level, pending_.coins));
                }
                return;
            }
            policy_->Step(world, input);
            if (policy_->GaveUp() && gaveUpAt_ < 0) {
                gaveUpAt_ = frame_;
            }
            if (gaveUpAt_ >= 0 && frame_ >= gaveUpAt_ + kFramesAfterGivingUp) {
                // Nothing left in sight and the game has not ended the level: leave it for home.
                Journal("gave-up");
                Press(world, input, kPauseButton);
                phase_ = Phase::Leaving;
                phaseFrame_ = frame_;
            } else if (inPhase == kStuckFrames) {
                Journal("error the level has not ended after five minutes of play");
            }
            return;
        case Phase::Dialog:
            if (inPhase >= kDialogFrames &&
                Press(world, input, completed_ ? kNextButton : kRetryButton)) {
                phase_ = Phase::Leaving;
                phaseFrame_ = frame_;
            }
            return;
        case Phase::Leaving:
            // Until the reload replaces the controller; a press that did not land is repeated.
            if (inPhase > 0 && inPhase % kPressAgainFrames == 0) {
                Press(world, input,
                      world.Find(kCompleteDialog) ? kNextButton
                      : world.Find(kFailDialog)   ? kRetryButton
                                                  : kHomeButton);
            }
            return;
    }
}

void SoakPlayer::ReportDurable(engine::World& world) {
    if (hasPending_ &&
        world.Service<engine::SettingsStore>()->DurableSequence() >= pending_.sequence) {
        Journal(fmt::format("durable {} {}", pending_.level, pending_.coins));
        hasPending_ = false;
    }
}

void SoakPlayer::SampleMemory() {
    const auto [rss, hwm] = ReadMemory();
    Journal(fmt::format("memory {} {} {}", frame_, rss, hwm));
}

bool SoakPlayer::Press(engine::World& world, engine::InputSystem& input, std::string_view path) {
    const engine::GameObject* button = world.Find(path);
    const auto* rect = button ? button->GetComponent<engine::UiRect>() : nullptr;
    if (!rect || rect->ScreenBox().Size().x <= 0.0f) {
        return false;
    }
    const engine::Vec2 at = rect->ScreenBox().Center();
    const int64_t now = input.ScriptFrame();
    input.Script()->Pointer(now, engine::InputScript::Kind::PointerDown, at);
    input.Script()->Pointer(now + 1, engine::InputScript::Kind::PointerUp, at);
    return true;
}

void SoakPlayer::Journal(std::string_view line) const {
    std::string text(line);
    text += '\n';
    // One write per line: a kill leaves whole lines only. A short write is not retried (the
    // reader drops a torn last line).
    [[maybe_unused]] const ssize_t written = ::write(journalFd_, text.data(), text.size());
}

}  // namespace soak
