#pragma once
// The benches' 40-bottle level: the game scene's first level refilled with forty bottles on
// five shelves, entered from the menu and left to settle, so frames measure a full level.

#include "tests/game/support/GameWorld.h"

namespace bench {

/// How the forty bottles are made.
enum class Level40Bottles {
    Bodies,     ///< bare breakable rigid bodies: the game's logic and physics, nothing to draw
    Templates,  ///< the game's bottle templates, meshes and glass included, as levels use them
};

/// Loads the Game scene in a first-run-finished state, fills the first level with 40 bottles,
/// presses Play and runs 3 s of frames; false (with the reason in *error) when it cannot.
bool EnterLevel40(game::test::GameWorld& game, Level40Bottles bottles, const char** error);

}  // namespace bench
