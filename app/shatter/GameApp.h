#pragma once
// One run of the game: builds the world with its subsystems and the settings store, loads
// the first scene and runs the frame loop until quit or the frame budget is spent.

#include "app/shatter/AppOptions.h"

namespace shatter {

/// Returns the process exit code: 0, or 1 when the start scene cannot be loaded.
int RunGame(const AppOptions& options);

}  // namespace shatter
