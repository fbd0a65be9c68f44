#pragma once
// One run of the game: builds the world with its subsystems and the settings store, loads
// the first scene and runs the frame loop until quit or the frame budget is spent.

#include "app/shatter/AppOptions.h"

namespace engine {
class World;
}

namespace shatter {

/// Plays a run from outside, frame by frame (the bot): it sees the world as it is and feeds
/// the input system's script, as a player's input would arrive.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    /// Once the start scene has loaded, before its first frame.
    virtual void OnSceneLoaded(engine::World& world) = 0;
    /// Before every frame; may ask the world to quit.
    virtual void BeforeFrame(engine::World& world) = 0;
};

/// Returns the process exit code: 0, or 1 when the start scene cannot be loaded, a recording
/// cannot be written, or a replay cannot be read or does not end as its recording did. The
/// driver, when given, is called around every frame.
int RunGame(const AppOptions& options, FrameDriver* driver = nullptr);

}  // namespace shatter
